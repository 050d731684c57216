#include "app/log_view/log_canvas_accessible.hpp"

#include <QAccessible>
#include <QPointer>
#include <QQuickWindow>

#include <vector>

#include "app/desktop/screen_reader.hpp"
#include "app/log_view/log_canvas.hpp"
#include "app/log_view/log_line.hpp"

namespace kelvo {
namespace {

QRect on_screen(const LogCanvas* canvas, const QRectF& in_item)
{
    if (canvas == nullptr || canvas->window() == nullptr)
        return {};
    const QRectF in_scene = canvas->mapRectToScene(in_item);
    return QRect(canvas->window()->mapToGlobal(in_scene.topLeft().toPoint()), in_scene.size().toSize());
}

// The rows in view, none while the log is hidden (behind the scope page): what the window does
// not show, a reader does not find.
int rows_shown(const LogCanvas* canvas)
{
    return canvas != nullptr && canvas->isVisible() ? canvas->rows_in_view() : 0;
}

// A row's texts, in the order it draws them.
enum Part { time_part, prefix_part, line_part, part_count };

const QString& text_of(const LogLine& line, int part)
{
    return part == time_part ? line.time : part == prefix_part ? line.prefix : line.text;
}

// A row shows its time only while time stamps are on and its prefix only for a core's line:
// a reader finds what the row shows. Its line it always shows, if only as an empty row.
bool shows(const LogLine& line, int part) { return part == line_part || !text_of(line, part).isEmpty(); }

// The texts have no object of their own: each stands for a place in the view (one text of
// the k-th row in view) and reads what is there when asked.
class TextAccessible : public QAccessibleInterface {
public:
    TextAccessible(LogCanvas* canvas, QAccessibleInterface* list, int slot, int part)
        : canvas_(canvas), list_(list), slot_(slot), part_(part)
    {
    }
    bool isValid() const override { return !canvas_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return canvas_ ? canvas_->window() : nullptr; }
    QAccessibleInterface* parent() const override { return list_; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QString text(QAccessible::Text t) const override
    {
        const LogLine* shown = line();
        return t == QAccessible::Name && shown != nullptr ? text_of(*shown, part_) : QString();
    }
    QRect rect() const override { return row() < 0 ? QRect() : on_screen(canvas_, canvas_->text_rect(row(), part_)); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = line() == nullptr || !shows(*line(), part_);
        return s;
    }

private:
    // The row at this place now, or none (-1) when the view holds fewer rows or is hidden.
    int row() const { return canvas_ && slot_ < rows_shown(canvas_) ? canvas_->first_row_in_view() + slot_ : -1; }
    const LogLine* line() const
    {
        const int r = row();
        return r < 0 || !canvas_->model() ? nullptr : &canvas_->model()->at(static_cast<std::size_t>(r));
    }

    QPointer<LogCanvas> canvas_;
    QAccessibleInterface* list_;
    int slot_;
    int part_;
};

class LogCanvasAccessible : public QAccessibleObject {
public:
    explicit LogCanvasAccessible(LogCanvas* canvas) : QAccessibleObject(canvas) {}
    ~LogCanvasAccessible() override
    {
        for (QAccessible::Id id : places_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QWindow* window() const override { return canvas() ? canvas()->window() : nullptr; }
    // The nearest item above that screen readers see, as for any item of the window.
    QAccessibleInterface* parent() const override { return canvas() ? accessible_parent_of(canvas()) : nullptr; }
    int childCount() const override { return static_cast<int>(shown_places().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<int> shown = shown_places();
        return index >= 0 && index < static_cast<int>(shown.size()) ? place(shown[static_cast<std::size_t>(index)])
                                                                    : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<int> shown = shown_places();
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (place(shown[i]) == child)
                return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int at : shown_places())
            if (place(at)->rect().contains(x, y))
                return place(at);
        return nullptr;
    }
    // A list has no name of its own: a reader names it by what it holds.
    QString text(QAccessible::Text) const override { return {}; }
    QRect rect() const override
    {
        LogCanvas* c = canvas();
        return c ? on_screen(c, QRectF(0, 0, c->width(), c->height())) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::List; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = canvas() == nullptr || !canvas()->isVisible();
        s.focusable = true;
        s.focused = canvas() != nullptr && log_canvas_holds_keys(canvas());
        return s;
    }

private:
    LogCanvas* canvas() const { return static_cast<LogCanvas*>(object()); }

    // The places (row in view × part_count + part) of the texts that the rows in view show.
    std::vector<int> shown_places() const
    {
        std::vector<int> shown;
        LogCanvas* c = canvas();
        const int rows = rows_shown(c);
        if (rows == 0 || c->model() == nullptr)
            return shown;
        const int first = c->first_row_in_view();
        for (int slot = 0; slot < rows; ++slot) {
            const LogLine& line = c->model()->at(static_cast<std::size_t>(first + slot));
            for (int part = 0; part < part_count; ++part)
                if (shows(line, part))
                    shown.push_back(slot * part_count + part);
        }
        return shown;
    }
    // The text at place `at`, made when first asked for.
    QAccessibleInterface* place(int at) const
    {
        while (static_cast<int>(places_.size()) <= at) {
            const int next = static_cast<int>(places_.size());
            places_.push_back(QAccessible::registerAccessibleInterface(new TextAccessible(
                canvas(), const_cast<LogCanvasAccessible*>(this), next / part_count, next % part_count)));
        }
        return QAccessible::accessibleInterface(places_[static_cast<std::size_t>(at)]);
    }

    // One interface per place in the view, kept until the list goes.
    mutable std::vector<QAccessible::Id> places_;
};

QAccessibleInterface* log_canvas_factory(const QString&, QObject* object)
{
    if (auto* canvas = qobject_cast<LogCanvas*>(object))
        return new LogCanvasAccessible(canvas);
    return nullptr;
}

} // namespace

void install_log_canvas_accessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&log_canvas_factory);
        return true;
    }();
    (void)installed;
}

bool log_canvas_holds_keys(const LogCanvas* canvas)
{
    const QQuickWindow* window = canvas->window();
    if (window == nullptr)
        return false;
    const QQuickItem* scope = canvas->parentItem();
    while (scope != nullptr && !scope->isFocusScope())
        scope = scope->parentItem();
    return scope != nullptr && scope == window->activeFocusItem();
}

void log_canvas_focus_changed(LogCanvas* canvas)
{
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.focused = true;
    QAccessibleStateChangeEvent state(canvas, changed);
    QAccessible::updateAccessibility(&state);
    if (log_canvas_holds_keys(canvas)) {
        QAccessibleEvent focus(canvas, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void log_canvas_rows_changed(LogCanvas* canvas)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(canvas, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

} // namespace kelvo
