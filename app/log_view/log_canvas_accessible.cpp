#include "app/log_view/log_canvas_accessible.hpp"

#include <QAccessible>
#include <QPointer>
#include <QQuickWindow>

#include <array>
#include <vector>

#include "app/desktop/screen_reader.hpp"
#include "app/log_view/log_canvas.hpp"
#include "app/log_view/log_line_text.hpp"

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

// The rows and texts have no object of their own: each stands for a place in the view (the
// k-th row in view, or one text of it) and reads what is there when asked.
class PlaceAccessible : public QAccessibleInterface {
public:
    PlaceAccessible(LogCanvas* canvas, QAccessibleInterface* parent, int slot)
        : canvas_(canvas), parent_(parent), slot_(slot)
    {
    }
    bool isValid() const override { return !canvas_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return canvas_ ? canvas_->window() : nullptr; }
    QAccessibleInterface* parent() const override { return parent_; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = row() < 0;
        return s;
    }

protected:
    // The row at this place now, or none (-1) when the view holds fewer rows or is hidden.
    int row() const
    {
        return canvas_ && slot_ < rows_shown(canvas_) ? canvas_->first_row_in_view() + slot_ : -1;
    }
    const LogLine* line() const
    {
        const int r = row();
        return r < 0 || !canvas_->model() ? nullptr : &canvas_->model()->at(static_cast<std::size_t>(r));
    }

    QPointer<LogCanvas> canvas_;
    QAccessibleInterface* parent_;
    int slot_;
};

class TextAccessible : public PlaceAccessible {
public:
    TextAccessible(LogCanvas* canvas, QAccessibleInterface* row, int slot, int part)
        : PlaceAccessible(canvas, row, slot), part_(part)
    {
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        const LogLine* shown = line();
        if (t != QAccessible::Name || shown == nullptr)
            return {};
        return part_ == 0 ? shown->time : part_ == 1 ? shown->prefix : shown->text;
    }
    QRect rect() const override { return row() < 0 ? QRect() : on_screen(canvas_, canvas_->text_rect(row(), part_)); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }

private:
    int part_;
};

class RowAccessible : public PlaceAccessible {
public:
    RowAccessible(LogCanvas* canvas, QAccessibleInterface* list, int slot) : PlaceAccessible(canvas, list, slot)
    {
        for (int part = 0; part < 3; ++part)
            texts_[static_cast<std::size_t>(part)] =
                QAccessible::registerAccessibleInterface(new TextAccessible(canvas, this, slot, part));
    }
    ~RowAccessible() override
    {
        for (QAccessible::Id id : texts_)
            QAccessible::deleteAccessibleInterface(id);
    }
    QAccessibleInterface* child(int index) const override
    {
        return index >= 0 && index < 3 ? QAccessible::accessibleInterface(texts_[static_cast<std::size_t>(index)])
                                       : nullptr;
    }
    int childCount() const override { return 3; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < 3; ++i)
            if (QAccessible::accessibleInterface(texts_[static_cast<std::size_t>(i)]) == child)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < 3; ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
    QString text(QAccessible::Text t) const override
    {
        const LogLine* shown = line();
        return t == QAccessible::Name && shown != nullptr ? log_line_text(*shown) : QString();
    }
    QRect rect() const override { return row() < 0 ? QRect() : on_screen(canvas_, canvas_->row_rect(row())); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }

private:
    std::array<QAccessible::Id, 3> texts_{};
};

class LogCanvasAccessible : public QAccessibleObject {
public:
    explicit LogCanvasAccessible(LogCanvas* canvas) : QAccessibleObject(canvas) {}
    ~LogCanvasAccessible() override
    {
        for (QAccessible::Id id : rows_)
            QAccessible::deleteAccessibleInterface(id);
    }

    QWindow* window() const override { return canvas() ? canvas()->window() : nullptr; }
    // The nearest item above that screen readers see, as for any item of the window.
    QAccessibleInterface* parent() const override { return canvas() ? accessible_parent_of(canvas()) : nullptr; }
    int childCount() const override { return rows_shown(canvas()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (static_cast<int>(rows_.size()) <= index)
            rows_.push_back(QAccessible::registerAccessibleInterface(
                new RowAccessible(canvas(), const_cast<LogCanvasAccessible*>(this), static_cast<int>(rows_.size()))));
        return QAccessible::accessibleInterface(rows_[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (QAccessible::accessibleInterface(rows_[i]) == child)
                return static_cast<int>(i) < childCount() ? static_cast<int>(i) : -1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }
    // The name the view gives the list (its Accessible.name).
    QString text(QAccessible::Text t) const override
    {
        QObject* attached = canvas() ? accessible_attached(canvas()) : nullptr;
        return t == QAccessible::Name && attached != nullptr ? attached->property("name").toString() : QString();
    }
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
        return s;
    }

private:
    LogCanvas* canvas() const { return static_cast<LogCanvas*>(object()); }

    // One interface per place in the view, made when first asked for, kept until the list goes.
    mutable std::vector<QAccessible::Id> rows_;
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

void log_canvas_rows_changed(LogCanvas* canvas)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(canvas, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
}

} // namespace kelvo
