// The scope page, headless: alone at the sizes the window gives it, where its elements stand,
// what its controls show of AppState and raise, the series cards, the plot's pixels in both
// themes and what a screen reader reads; in the real window, where it stands there and that
// another page only hides it. The controller is left out: the tests set AppState as it would.
#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QStringListModel>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/scope/scope_plot.hpp"
#include "app/scope/scope_point_model.hpp"
#include "app/scope/scope_series_model.hpp"
#include "tests/ui/support/page_window_fixture.hpp"

namespace kelvo {
namespace {

class ScopePageTest : public PageWindowFixture {
protected:
    ~ScopePageTest() override
    {
        // The window outlives these models: let it drop them first.
        state.set_scope_series(nullptr);
        state.set_scope_time_labels(nullptr);
        settle();
    }

    // The page alone, as large as the window's left area: 1180 × 472 in the window at its
    // opening size.
    void show_scope(int width = 1180, int height = 472)
    {
        show_page("ScopePage { anchors.fill: parent }", width, height);
        ASSERT_NE(maybe_item("scopePage"), nullptr);
    }

    // The window at `width` × `height` with the scope page opened through its tab.
    void open_in_window(int width = 1200, int height = 760)
    {
        show_window(width, height);
        click(item("scopeTab"));
        settle();
        ASSERT_NE(maybe_item("scopePage"), nullptr);
    }

    // Every item named `name` drawn in the window, in drawing order.
    QList<QQuickItem*> items(const char* name) const
    {
        QList<QQuickItem*> found;
        for (QQuickItem* at : visual_descendants(window->contentItem()))
            if (at->objectName() == QLatin1String(name))
                found << at;
        return found;
    }
    static QQuickItem* in(const QQuickItem* root, const char* name) { return item_in(root, name); }
    static QString text_of(const QQuickItem* target) { return target->property("text").toString(); }
    static QColor colour_of(const QQuickItem* target, const char* property = "color")
    {
        return target->property(property).value<QColor>();
    }
    static QColor border_of(const QQuickItem* rectangle)
    {
        return rectangle->property("border").value<QObject*>()->property("color").value<QColor>();
    }
    // The lamp a panel button carries; the test fails while the button has none built.
    static QQuickItem* lamp_of(const QQuickItem* button)
    {
        return required(in(button, "lamp")->property("item").value<QQuickItem*>(), "lamp built", place_of(button));
    }
    // The hint the empty plot area shows; the test fails while none is built.
    QQuickItem* shown_hint() const
    {
        QQuickItem* slot = item("scopeEmptyHint");
        return required(slot->property("item").value<QQuickItem*>(), "element built", place_of(slot));
    }
    // The text the empty plot area shows, or "" when the hint is gone.
    QString hint() const
    {
        auto* shown = item("scopeEmptyHint")->property("item").value<QQuickItem*>();
        return shown == nullptr ? QString() : text_of(shown);
    }

    void show_series(const std::vector<ScopeSeriesView>& views)
    {
        series.set_series(views);
        state.set_scope_series(&series);
        state.set_scope_time_labels(&labels);
        settle();
    }
    // A series with `samples` values at the given heights (0 top … 1000 bottom) across the
    // window, the dots at the same places.
    static ScopeSeriesView flat_series(const char* pattern, double height = 500)
    {
        ScopeSeriesView v;
        v.pattern = pattern;
        v.min_text = "-4";
        v.max_text = "30";
        v.avg_text = "12";
        v.sample_count = 3;
        v.window_min_text = "-4";
        v.window_max_text = "30";
        const auto y = static_cast<std::int32_t>(std::lround(height * 10));
        v.path = {{0, y}, {5000, y}, {10000, y}};
        v.points = {{0.25F, static_cast<float>(height / 1000)}};
        return v;
    }

    QImage frame()
    {
        settle();
        return grab();
    }

    ScopeSeriesModel series;
    QStringListModel labels{{"09:15:02", "09:15:27", "09:15:52", "09:16:17", "09:16:42"}};
};

// The real window with the scope page open.
class ScopePageInWindowTest : public ScopePageTest {};

// Whether two colours are the same but for rounding of a blend.
bool near(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Where everything stands on the page at the two sizes the window gives it: 1180 × 472 at the
// window's opening size, 1152 × 326 at its smallest.
TEST_F(ScopePageTest, GeometryAtTheWindowsTwoSizes)
{
    ASSERT_NO_FATAL_FAILURE(show_scope());
    show_series(std::vector<ScopeSeriesView>(6, flat_series("sine=")));
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1180, 472}, Size{1152, 326}}) {
        SCOPED_TRACE(size.width);
        resize(size.width, size.height);
        const double w = size.width;
        struct Expect {
            const char* name;
            QRectF rect;
        };
        std::vector<Expect> table = {
            {"scopeStrip", {0, 0, w, 112}},
            {"scopeY1", {14, 10, 182, 24}},
            {"scopeY2", {14, 38, 182, 24}},
            {"scopeY3", {14, 66, 182, 24}},
            {"scopeY4", {220, 10, 182, 24}},
            {"scopeY5", {220, 38, 182, 24}},
            {"scopeY6", {220, 66, 182, 24}},
            {"scopeGroove", {426, 10, 2, 92}},
            {"scopeXBlock", {452, 10, 310, 92}},
            {"scopeFieldsRow", {452, 10, 310, 24}},
            {"scopeButtonsRow", {452, 40, 310, 24}},
            {"scopePlotArea", {0, 120, w, size.height - 120.0}},
            {"scopeSeriesView", {0, 120, w, size.height - 120.0}},
        };
        for (const Expect& e : table)
            EXPECT_EQ(window_rect(item(e.name)), e.rect) << e.name;

        // Inside a pattern row: tick area, caption, field.
        QQuickItem* y1 = item("scopeY1");
        EXPECT_EQ(window_rect(in(y1, "tickArea")), QRectF(14, 10, 16, 24));
        EXPECT_EQ(window_rect(in(y1, "tickBox")), QRectF(15, 15, 14, 14));
        EXPECT_EQ(window_rect(in(y1, "rowCaption")), QRectF(36, 10, 22, 24));
        EXPECT_EQ(window_rect(in(y1, "patternField")), QRectF(64, 10, 132, 24));

        // The fields row: captions as wide as their texts, 8 apart.
        const double w1 = window_rect(item("scopeXCaption")).width();
        const double w2 = window_rect(item("scopeWindowCaption")).width();
        EXPECT_EQ(window_rect(item("scopeXCaption")), QRectF(452, 10, w1, 24));
        EXPECT_EQ(window_rect(item("scopeXField")), QRectF(452 + w1 + 8, 10, 90, 24));
        EXPECT_EQ(window_rect(item("scopeWindowCaption")).x(), 452 + w1 + 106);
        EXPECT_EQ(window_rect(item("scopeWindowField")), QRectF(452 + w1 + w2 + 114, 10, 64, 24));

        // The buttons: their own widths but at least 76, 86 and 130, 6 apart; where the
        // fonts make them wider than the 310 of the row, they give way down to those minima.
        const QRectF run = window_rect(item("scopeRunButton"));
        const QRectF reset = window_rect(item("scopeResetButton"));
        const QRectF logging = window_rect(item("scopeLoggingButton"));
        const auto own_width = [this](const char* name, double minimum) {
            return std::max(minimum, std::ceil(item(name)->implicitWidth()));
        };
        const double wanted[] = {own_width("scopeRunButton", 76), own_width("scopeResetButton", 86),
                                 own_width("scopeLoggingButton", 130)};
        EXPECT_EQ(run.topLeft(), QPointF(452, 40));
        EXPECT_EQ(reset.x(), run.right() + 6);
        EXPECT_EQ(logging.x(), reset.right() + 6);
        if (wanted[0] + wanted[1] + wanted[2] + 12 <= 310) {
            EXPECT_EQ(run.width(), wanted[0]);
            EXPECT_EQ(reset.width(), wanted[1]);
            EXPECT_EQ(logging.width(), wanted[2]);
        } else {
            EXPECT_EQ(logging.right(), 452 + 310);
            EXPECT_GE(run.width(), 76);
            EXPECT_GE(reset.width(), 86);
            EXPECT_GE(logging.width(), 130);
        }
        for (const QRectF& r : {run, reset, logging})
            EXPECT_EQ(r.height(), 24);

        // Six cards 190 high, 6 apart from 6 below the area's top, 6 in from its sides;
        // inside each the header, the plot frame, the screen and the time line.
        const QList<QQuickItem*> cards = items("scopeSeriesCard");
        ASSERT_EQ(cards.size(), 6);
        const double cw = w - 12;
        for (int i = 0; i < 6; ++i) {
            const double y = 126 + 196 * i;
            EXPECT_EQ(window_rect(cards[i]), QRectF(6, y, cw, 190)) << "card " << i;
            EXPECT_EQ(window_rect(in(cards[i], "cardHeader")), QRectF(13, y + 7, cw - 14, 16));
            EXPECT_EQ(window_rect(in(cards[i], "plotFrame")), QRectF(13, y + 28, cw - 14, 138));
            EXPECT_EQ(window_rect(in(cards[i], "plotBezel")), QRectF(14, y + 29, cw - 16, 136));
            EXPECT_EQ(window_rect(in(cards[i], "scopePlot")), QRectF(16, y + 31, cw - 20, 132));
            EXPECT_EQ(window_rect(in(cards[i], "timeLine")), QRectF(13, y + 171, cw - 14, 12));
        }
        // The header: badge first, the statistics together at the right end, 14 apart.
        QQuickItem* card = cards[0];
        EXPECT_EQ(window_rect(in(card, "seriesBadge")), QRectF(13, 133, 30, 16));
        EXPECT_EQ(window_rect(in(card, "seriesName")).x(), 57);
        EXPECT_EQ(window_rect(in(card, "seriesCount")).right(), 13 + cw - 14);
        const char* stats[] = {"seriesName", "seriesMin", "seriesMax", "seriesAvg", "seriesCount"};
        for (int k = 1; k < 5; ++k)
            EXPECT_EQ(window_rect(in(card, stats[k])).x(), window_rect(in(card, stats[k - 1])).right() + 14)
                << stats[k];
        // Value labels in the screen's left corners.
        EXPECT_EQ(window_rect(in(card, "windowMaxLabel")).topLeft(), QPointF(20, 160));
        EXPECT_EQ(window_rect(in(card, "windowMinLabel")).topLeft(), QPointF(20, 274));
    }
}

// In the window the page takes the log's place: the left area under the toolbar, at the
// window's two sizes.
TEST_F(ScopePageInWindowTest, PageTakesTheLogsPlaceAtTheWindowsTwoSizes)
{
    ASSERT_NO_FATAL_FAILURE(open_in_window());
    struct Size {
        int width, height;
        double page_width, page_height; // the main area's left cell
    };
    for (const Size size : {Size{1200, 760, 1180, 472}, Size{1172, 614, 1152, 326}}) {
        SCOPED_TRACE(size.width);
        resize(size.width, size.height);
        EXPECT_EQ(window_rect(item("scopePage")), QRectF(10, 80, size.page_width, size.page_height));
        EXPECT_EQ(window_rect(item("scopePage")), window_rect(item("leftArea")));
    }
}

TEST_F(ScopePageTest, CardsScrollByTheWheelAndTheBarOnlyWhenTheyNeedMoreRoom)
{
    ASSERT_NO_FATAL_FAILURE(show_scope());
    show_series({flat_series("sine=")});
    auto* view = item("scopeSeriesView");
    EXPECT_FALSE(item("scopeVerticalBar")->isVisible());
    EXPECT_FALSE(item("scopeHorizontalBar")->isVisible());

    show_series(std::vector<ScopeSeriesView>(6, flat_series("sine=")));
    // Six cards and their gaps need 1182 px; 350 show.
    EXPECT_EQ(view->property("contentHeight").toDouble(), 12 + 6 * 190 + 5 * 6);
    EXPECT_TRUE(item("scopeVerticalBar")->isVisible());
    EXPECT_FALSE(item("scopeHorizontalBar")->isVisible());

    // Dragging the content does not move it; the wheel does, down to the last card's end.
    const QPoint middle = scene_centre(item("scopePlotArea"));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, middle);
    for (int dy = 10; dy <= 100; dy += 10)
        QTest::mouseMove(window, middle - QPoint(0, dy));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, middle - QPoint(0, 100));
    EXPECT_EQ(view->property("contentY").toDouble(), 0);
    const auto wheel = [&](int notches) {
        QWheelEvent event(middle, window->mapToGlobal(middle), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
        settle();
    };
    wheel(1);
    EXPECT_GT(view->property("contentY").toDouble(), 0);
    wheel(100);
    EXPECT_EQ(view->property("contentY").toDouble(), 1182 - view->height());
    wheel(-100);
    EXPECT_EQ(view->property("contentY").toDouble(), 0);
}

// The page lives as long as the window: a visit to another page only hides it, so coming
// back finds the cards scrolled where the user left them, and nothing of it is published to
// a screen reader as showing while it is away.
TEST_F(ScopePageInWindowTest, PageIsOnlyHiddenWhileAnotherPageShows)
{
    ASSERT_NO_FATAL_FAILURE(open_in_window());
    show_series(std::vector<ScopeSeriesView>(6, flat_series("sine=")));
    const QPointer<QQuickItem> page = item("scopePage");
    const QPointF middle = scene_centre(item("scopePlotArea"));
    QWheelEvent down(middle, window->mapToGlobal(middle), QPoint(), QPoint(0, -120 * 3), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &down);
    settle();
    const double scrolled = item("scopeSeriesView")->property("contentY").toDouble();
    ASSERT_GT(scrolled, 0);
    const QRectF second_card = window_rect(items("scopeSeriesCard").at(1));

    for (const char* away : {"debugTab", "autoTab", "scopeTab"}) {
        SCOPED_TRACE(away);
        click(item(away));
        settle();
        ASSERT_FALSE(page.isNull()) << "the page was destroyed";
        EXPECT_FALSE(page->isVisible());
        for (QQuickItem* at : visual_descendants(page)) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(at);
            if (a != nullptr && a->role() != QAccessible::NoRole) {
                EXPECT_TRUE(a->state().invisible) << a->text(QAccessible::Name).toStdString();
            }
        }
        click(item("scopeTab"));
        settle();
        EXPECT_EQ(item("scopePage"), page.data());
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(item("scopeSeriesView")->property("contentY").toDouble(), scrolled);
        EXPECT_EQ(window_rect(items("scopeSeriesCard").at(1)), second_card);
    }
}

TEST_F(ScopePageTest, TimeLabelsStandOnTheQuarterMarksAndStayInside)
{
    ASSERT_NO_FATAL_FAILURE(show_scope());
    show_series({flat_series("sine=")});
    const QList<QQuickItem*> marks = items("timeLabel");
    ASSERT_EQ(marks.size(), 5);
    const double line = 1180 - 12 - 14; // the time line of a card on the 1180-px page
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text_of(marks[i]), labels.stringList()[i]);
        const double w = marks[i]->width();
        EXPECT_GT(w, 0);
        EXPECT_DOUBLE_EQ(marks[i]->x(), std::min(line - w, std::max(0.0, i * line / 4 - w / 2))) << i;
        EXPECT_EQ(marks[i]->height(), 12);
    }
    EXPECT_EQ(marks[0]->x(), 0);
    EXPECT_DOUBLE_EQ(marks[4]->x() + marks[4]->width(), line);
}

TEST_F(ScopePageTest, PatternRowsShowAndWriteAppState)
{
    ASSERT_NO_FATAL_FAILURE(show_scope());
    set_day(true);
    QQuickItem* y1 = item("scopeY1");
    QQuickItem* y5 = item("scopeY5");
    EXPECT_EQ(text_of(in(y1, "rowCaption")), "Y1");
    EXPECT_EQ(text_of(in(y5, "rowCaption")), "Y5");
    // Y1 starts ticked, Y5 not: the tick, its border and the caption's amber show it.
    EXPECT_TRUE(in(y1, "tick")->isVisible());
    EXPECT_FALSE(in(y5, "tick")->isVisible());
    EXPECT_EQ(colour_of(in(y1, "rowCaption")), QColor("#D98A00"));
    EXPECT_EQ(colour_of(in(y5, "rowCaption")), QColor("#565C64"));
    EXPECT_EQ(border_of(in(y1, "checkFace")), QColor("#008000"));
    EXPECT_EQ(border_of(in(y5, "checkFace")), QColor("#9AA0A7"));
    // An empty pattern shows its placeholder.
    EXPECT_TRUE(in(y5, "placeholder")->isVisible());
    EXPECT_EQ(text_of(in(y5, "placeholder")), "pattern");

    // A click anywhere in the 16 × 24 tick area toggles, also beside the 14 × 14 box.
    const QPointF corner = in(y5, "tickArea")->mapToScene(QPointF(15, 22));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, corner.toPoint());
    EXPECT_TRUE(state.scope_y5_enabled());
    EXPECT_TRUE(in(y5, "tick")->isVisible());
    EXPECT_EQ(colour_of(in(y5, "rowCaption")), QColor("#D98A00"));
    // The row keeps following AppState after the user's click.
    state.set_scope_y5_enabled(false);
    EXPECT_FALSE(in(y5, "tick")->isVisible());

    // Typing reaches AppState at once; what the controller writes shows.
    in(y1, "patternField")->forceActiveFocus();
    for (char c : {'v', '='})
        QTest::keyClick(window, c);
    EXPECT_EQ(state.scope_y1_pattern(), "v=");
    state.set_scope_y6_pattern("cos=");
    EXPECT_EQ(text_of(in(item("scopeY6"), "patternField")), "cos=");
    EXPECT_FALSE(in(item("scopeY6"), "placeholder")->isVisible());
}

TEST_F(ScopePageTest, WindowCaptionFollowsTheXPatternAndFieldsLockWhileRunning)
{
    ASSERT_NO_FATAL_FAILURE(show_scope());
    EXPECT_EQ(text_of(in(item("scopeXField"), "placeholder")), "time");
    const struct {
        const char* x;
        const char* caption;
    } cases[] = {{"", "X SAMPLES (S)"}, {" ", "X SAMPLES"}, {"t=", "X SAMPLES"}, {"", "X SAMPLES (S)"}};
    for (const auto& c : cases) {
        state.set_scope_x_text(c.x);
        EXPECT_EQ(text_of(item("scopeWindowCaption")), c.caption) << '"' << c.x << '"';
    }
    // Typing into the X field switches the caption at once.
    item("scopeXField")->forceActiveFocus();
    QTest::keyClick(window, 't');
    EXPECT_EQ(state.scope_x_text(), "t");
    EXPECT_EQ(text_of(item("scopeWindowCaption")), "X SAMPLES");

    state.set_scope_running(true);
    EXPECT_FALSE(item("scopeXField")->isEnabled());
    EXPECT_FALSE(item("scopeWindowField")->isEnabled());
    // The Y rows stay open to ticks and typing.
    QQuickItem* y2 = item("scopeY2");
    EXPECT_TRUE(in(y2, "patternField")->isEnabled());
    click(in(y2, "tickArea"));
    EXPECT_FALSE(state.scope_y2_enabled());
    state.set_scope_running(false);
    EXPECT_TRUE(item("scopeXField")->isEnabled());
    EXPECT_TRUE(item("scopeWindowField")->isEnabled());
}

TEST_F(ScopePageTest, ButtonsRaiseTheirActionsAndLightTheirLamps)
{
    int starts = 0, stops = 0, resets = 0, toggles = 0;
    state.handlers().start_scope = [&] {
        ++starts;
        state.set_scope_running(true);
    };
    state.handlers().stop_scope = [&] {
        ++stops;
        state.set_scope_running(false);
        state.set_scope_csv_logging(false);
    };
    state.handlers().reset_scope_average = [&] { ++resets; };
    state.handlers().toggle_scope_csv = [&] {
        ++toggles;
        state.set_scope_csv_logging(!state.scope_csv_logging());
    };
    ASSERT_NO_FATAL_FAILURE(show_scope());
    set_day(true);
    QQuickItem* run = item("scopeRunButton");
    QQuickItem* logging = item("scopeLoggingButton");
    EXPECT_EQ(text_of(run), "RUN");
    EXPECT_TRUE(lamp_of(run)->property("lit").toBool());
    EXPECT_EQ(colour_of(lamp_of(run), "colour"), QColor("#14C45A"));
    EXPECT_EQ(in(item("scopeResetButton"), "lamp")->property("item").value<QQuickItem*>(), nullptr);

    // Stopped: START LOGGING looks disabled and a click raises nothing.
    EXPECT_EQ(text_of(logging), "START LOGGING");
    EXPECT_EQ(logging->property("look").toInt(), 3);
    EXPECT_EQ(colour_of(in(logging, "caption")), QColor("#9AA0A7"));
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, scene_centre(logging));
    EXPECT_EQ(logging->property("look").toInt(), 3); // not lowered either
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, scene_centre(logging));
    EXPECT_EQ(toggles, 0);
    EXPECT_FALSE(lamp_of(logging)->property("lit").toBool());
    EXPECT_EQ(colour_of(lamp_of(logging), "colour"), QColor("#E5322D"));

    click(item("scopeResetButton"));
    EXPECT_EQ(resets, 1);

    click(run);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(text_of(run), "STOP");
    EXPECT_EQ(colour_of(lamp_of(run), "colour"), QColor("#E5322D"));
    EXPECT_NE(logging->property("look").toInt(), 3);
    click(logging);
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(text_of(logging), "STOP LOGGING");
    EXPECT_TRUE(lamp_of(logging)->property("lit").toBool());
    click(logging);
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(text_of(logging), "START LOGGING");
    EXPECT_FALSE(lamp_of(logging)->property("lit").toBool());

    click(logging);
    click(run);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(text_of(run), "RUN");
    EXPECT_EQ(colour_of(lamp_of(run), "colour"), QColor("#14C45A"));
    // Logging while stopped (say a late flag) keeps the lamp dark.
    state.set_scope_csv_logging(true);
    EXPECT_FALSE(lamp_of(logging)->property("lit").toBool());
}

TEST_F(ScopePageTest, HintShowsWhileThereIsNoSeries)
{
    ASSERT_NO_FATAL_FAILURE(show_scope());
    // No model at all.
    EXPECT_EQ(hint(), "PRESS RUN TO BEGIN MONITORING");
    const QRectF area = window_rect(item("scopePlotArea"));
    EXPECT_EQ(window_rect(shown_hint()), area);
    state.set_scope_running(true);
    EXPECT_EQ(hint(), "WAITING FOR MATCHING DATA…");

    // An empty model, then its first series, then none again.
    state.set_scope_series(&series);
    EXPECT_EQ(hint(), "WAITING FOR MATCHING DATA…");
    series.set_series({flat_series("sine=")});
    settle();
    EXPECT_EQ(hint(), "");
    EXPECT_EQ(items("scopeSeriesCard").size(), 1);
    series.clear();
    settle();
    EXPECT_EQ(hint(), "WAITING FOR MATCHING DATA…");
    state.set_scope_running(false);
    EXPECT_EQ(hint(), "PRESS RUN TO BEGIN MONITORING");
}

TEST_F(ScopePageTest, CardsShowTheirSeriesAndTheirStatistics)
{
    ASSERT_NO_FATAL_FAILURE(show_scope());
    ScopeSeriesView fresh;
    fresh.pattern = "<b>saw=</b>";
    fresh.min_text = fresh.max_text = fresh.avg_text = "-";
    show_series({flat_series("sine="), fresh});
    const QList<QQuickItem*> cards = items("scopeSeriesCard");
    ASSERT_EQ(cards.size(), 2);
    const struct {
        const char* name;
        const char* first;
        const char* second;
    } texts[] = {
        {"seriesName", "sine=", "<b>saw=</b>"}, {"seriesMin", "MIN -4", "MIN -"}, {"seriesMax", "MAX 30", "MAX -"},
        {"seriesAvg", "AVG 12", "AVG -"},       {"seriesCount", "N 3", "N 0"},    {"windowMaxLabel", "30", ""},
        {"windowMinLabel", "-4", ""},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(text_of(in(cards[0], t.name)), t.first) << t.name;
        EXPECT_EQ(text_of(in(cards[1], t.name)), t.second) << t.name;
        EXPECT_EQ(in(cards[1], t.name)->property("textFormat").toInt(), Qt::PlainText) << t.name;
    }
    EXPECT_EQ(qobject_cast<ScopePlot*>(in(cards[0], "scopePlot"))->points()->rowCount(), 1);

    // A refresh with as many series updates the cards in place.
    ScopeSeriesView later = flat_series("sine=");
    later.avg_text = "-3";
    later.sample_count = 2;
    show_series({later, fresh});
    EXPECT_EQ(items("scopeSeriesCard"), cards);
    EXPECT_EQ(text_of(in(cards[0], "seriesAvg")), "AVG -3");
    EXPECT_EQ(text_of(in(cards[0], "seriesCount")), "N 2");

    // A pattern too long for the header elides; the statistics keep their full width.
    ScopeSeriesView wide = flat_series(std::string(400, 'w').c_str());
    show_series({wide, fresh});
    QQuickItem* name = in(item("scopeSeriesCard"), "seriesName");
    EXPECT_TRUE(name->property("truncated").toBool());
    for (const char* stat : {"seriesMin", "seriesMax", "seriesAvg", "seriesCount"}) {
        QQuickItem* text = in(item("scopeSeriesCard"), stat);
        EXPECT_GE(text->width(), std::floor(text->implicitWidth())) << stat;
    }
}

// The controls strip is a card: a border all round, a face graded from top to bottom and a
// light line along its top edge, 4 px in from either end.
TEST_F(ScopePageTest, StripPixelsInBothThemes)
{
    ASSERT_NO_FATAL_FAILURE(show_scope());
    QQuickItem* strip = item("scopeStrip");
    const QPoint at = strip->mapToScene({0, 0}).toPoint();
    const int w = static_cast<int>(strip->width());
    struct Look {
        bool day;
        QColor top, bottom, border, highlight;
    };
    const Look looks[] = {
        {true, QColor("#F3F4F6"), QColor("#DCDFE3"), QColor("#9AA0A7"), QColor("#FFFFFF")},
        {false, QColor("#4A4D52"), QColor("#36393D"), QColor("#1C1D20"), QColor("#6C7077")},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.day ? "day" : "night");
        set_day(look.day);
        const QImage image = frame();
        EXPECT_EQ(image.pixelColor(at + QPoint(0, 56)), look.border);
        EXPECT_EQ(image.pixelColor(at + QPoint(w - 1, 56)), look.border);
        EXPECT_EQ(image.pixelColor(at + QPoint(w / 2, 111)), look.border);
        EXPECT_EQ(image.pixelColor(at + QPoint(w / 2, 1)), look.highlight);
        EXPECT_NE(image.pixelColor(at + QPoint(3, 1)), look.highlight) << "the line starts 4 px in";
        // Beside the first row, where the sheen is clear: halfway down the face's grade.
        const QColor half((look.top.red() + look.bottom.red() + 1) / 2,
                          (look.top.green() + look.bottom.green() + 1) / 2,
                          (look.top.blue() + look.bottom.blue() + 1) / 2);
        EXPECT_TRUE(near(image.pixelColor(at + QPoint(2, 56)), half))
            << image.pixelColor(at + QPoint(2, 56)).name().toStdString();
    }
}

TEST_F(ScopePageTest, PlotPixelsInBothThemes)
{
    ASSERT_NO_FATAL_FAILURE(show_scope());
    // A flat series along the middle, one dot a quarter across.
    show_series({flat_series("sine=")});
    QQuickItem* plot = item("scopePlot");
    const QPointF screen = window_rect(plot).topLeft(); // (16, 157), 1148 × 132
    const double wc = plot->width();
    const double hc = plot->height();
    ASSERT_EQ(wc, 1148);
    // A pixel of the screen at (x, y) of the screen.
    const auto at = [&](const QImage& image, double x, double y) {
        return image.pixelColor(static_cast<int>(screen.x() + x), static_cast<int>(screen.y() + y));
    };
    // The first major line across (x 114.3), the centre line (x 573.5), a row clear of the
    // horizontal lines (y 8), and a free spot between lines.
    const double major_x = wc / 10 - 0.5;
    const double centre_x = 5 * wc / 10 - 0.5;
    struct Look {
        bool day;
        QColor major, centre, curve, dot, area, value_label, hint_text;
    };
    const Look looks[] = {
        {true, QColor("#D3E3D8"), QColor("#9FC2AB"), QColor("#D98A00"), QColor("#26332B"), QColor("#D0D4D8"),
         QColor("#008000"), QColor("#565C64")},
        {false, QColor("#1F5A3C"), QColor("#2C7A52"), QColor("#FFE600"), QColor("#FFFFFF"), QColor("#242629"),
         QColor("#3FBF78"), QColor("#A9ADB3")},
    };
    QQuickItem* card = item("scopeSeriesCard");
    for (const Look& look : looks) {
        SCOPED_TRACE(look.day ? "day" : "night");
        set_day(look.day);
        const QImage image = frame();
        EXPECT_EQ(at(image, major_x + 0.5, 8), look.major);
        EXPECT_EQ(at(image, centre_x + 0.5, 8), look.centre);
        // Between two major lines the face shows, not a line.
        EXPECT_NE(at(image, major_x + 10, 8), look.major);
        // The curve, 2 px wide across the middle (rows 65 and 66), away from the dot.
        EXPECT_EQ(at(image, 700, hc / 2 - 1), look.curve);
        EXPECT_EQ(at(image, 700, hc / 2), look.curve);
        EXPECT_NE(at(image, 700, hc / 2 + 3), look.curve);
        // The dot, 4 across, centred on its sample a quarter across.
        EXPECT_EQ(at(image, 0.25 * wc - 1, hc / 2 - 1), look.dot);
        EXPECT_EQ(at(image, 0.25 * wc, hc / 2), look.dot);
        // The plot area's own face under the card.
        EXPECT_EQ(image.pixelColor(item("scopePlotArea")->mapToScene(QPointF(590, 352 - 20)).toPoint()), look.area);
        // The screen's face near its centre.
        const QColor face = look.day ? QColor("#FFFFFF") : QColor("#0B1F15");
        EXPECT_TRUE(near(at(image, wc / 2 + 40, hc / 2 - 6), face))
            << at(image, wc / 2 + 40, hc / 2 - 6).name().toStdString();
        EXPECT_EQ(colour_of(in(card, "windowMaxLabel")), look.value_label);
        // Recoloured in place, not rebuilt.
        EXPECT_EQ(item("scopeSeriesCard"), card);
    }
    // The hint's text follows the theme too.
    state.set_scope_series(nullptr);
    settle();
    for (const Look& look : looks) {
        set_day(look.day);
        EXPECT_EQ(colour_of(shown_hint()), look.hint_text);
    }
}

TEST_F(ScopePageTest, ScreenReaderReadsEveryText)
{
    ASSERT_NO_FATAL_FAILURE(show_scope());
    // The hint first, then the cards.
    EXPECT_EQ(role_of(shown_hint()), QAccessible::StaticText);
    show_series({flat_series("sine=")});
    QStringList read;
    for (QQuickItem* at : visual_descendants(item("scopePage")))
        if (role_of(at) == QAccessible::StaticText && at->isVisible())
            read << name_of(at);
    const QStringList expected = {"Y1",
                                  "Y2",
                                  "Y3",
                                  "Y4",
                                  "Y5",
                                  "Y6",
                                  "X",
                                  "X SAMPLES (S)",
                                  "RUN",
                                  "RESET AVG",
                                  "START LOGGING",
                                  "CH",
                                  "sine=",
                                  "MIN -4",
                                  "MAX 30",
                                  "AVG 12",
                                  "N 3",
                                  "30",
                                  "-4",
                                  "09:15:02",
                                  "09:15:27",
                                  "09:15:52",
                                  "09:16:17",
                                  "09:16:42",
                                  "pattern",
                                  "time"};
    for (const QString& text : expected)
        EXPECT_TRUE(read.contains(text)) << text.toStdString();
    // Each Y row also has its empty label node.
    EXPECT_GE(read.count(QString()), 6);
    // The pattern fields answer as text fields.
    EXPECT_EQ(role_of(in(in(item("scopeY1"), "patternField"), "textInput")), QAccessible::EditableText);
}

// A plot item alone on a white face, its graticule in the given colours, its curve black.
struct LonePlot {
    explicit LonePlot(QSizeF size, QColor major = Qt::white, QColor centre = Qt::white, QColor minor = Qt::white)
    {
        plot.setSize(size);
        plot.set_screen_centre_colour(Qt::white);
        plot.set_screen_edge_colour(Qt::white);
        plot.set_major_colour(major);
        plot.set_centre_colour(centre);
        plot.set_minor_colour(minor);
        plot.set_curve_colour(Qt::black);
    }
    // What it paints, as the software renderer has it paint: onto a cleared image of its size.
    QImage painted()
    {
        QImage image(plot.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        plot.paint(&painter);
        return image;
    }
    ScopePlot plot;
};

// At the size of a 320-px card: where the graticule stands.
TEST(ScopePlot, GraticuleStandsOnTheDivisionsOfTheScreen)
{
    LonePlot lone(QSizeF(300, 132), Qt::red, Qt::blue, Qt::green);
    const QImage image = lone.painted();
    // Vertical lines at 29.5, 59.5, … 269.5, the centre one at 149.5; each covers one pixel.
    for (int i = 0; i < 9; ++i) {
        const int x = 30 * (i + 1);
        EXPECT_EQ(image.pixelColor(x, 5), i == 4 ? QColor(Qt::blue) : QColor(Qt::red)) << i;
        EXPECT_EQ(image.pixelColor(x + 2, 5), QColor(Qt::white)) << i;
    }
    // Horizontal lines at 16, 32.5, 49, 65.5, 82, 98.5, 115, the centre one at 65.5.
    const double rows[] = {16, 32.5, 49, 65.5, 82, 98.5, 115};
    for (int i = 0; i < 7; ++i) {
        const int y = static_cast<int>(rows[i] + 0.5);
        EXPECT_EQ(image.pixelColor(5, y), i == 3 ? QColor(Qt::blue) : QColor(Qt::red)) << i;
    }
    // Minor ticks, 4 long, across the centre lines every fifth of a division.
    EXPECT_EQ(image.pixelColor(6, 65), QColor(Qt::green)); // x (0 + 1) × 6 − 0.5
    EXPECT_EQ(image.pixelColor(6, 60), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(148, 3), QColor(Qt::green)); // y 3.3 − 0.5 = 2.8, x 148 … 152
}

TEST(ScopePlot, ALonePointDrawsNoLine)
{
    LonePlot lone(QSizeF(100, 100));
    lone.plot.set_path(ScopeSeriesPath({{5000, 5000}}));
    const QImage image = lone.painted();
    for (int y = 45; y < 55; ++y)
        for (int x = 45; x < 55; ++x)
            ASSERT_EQ(image.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    // A second point makes it a line, 2 px wide.
    lone.plot.set_path(ScopeSeriesPath({{5000, 5000}, {10000, 5000}}));
    const QImage line = lone.painted();
    EXPECT_EQ(line.pixelColor(75, 49), QColor(Qt::black));
    EXPECT_EQ(line.pixelColor(75, 50), QColor(Qt::black));
    EXPECT_EQ(line.pixelColor(75, 52), QColor(Qt::white));
    EXPECT_EQ(line.pixelColor(25, 50), QColor(Qt::white));
}

} // namespace
} // namespace kelvo
