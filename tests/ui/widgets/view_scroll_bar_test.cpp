// The standard scroll bars of the real window's lists and views (the side page's body, HISTORY,
// TAG FILTER and the scope's plots), headless at the window's smallest size: their scheme
// follows the window's theme, not the desktop's, and the pointer over a bar shows its two
// arrows, each of which moves the view 10 px towards its end and never past it.
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/log_view/tag_filter_model.hpp"
#include "app/scope/scope_series_model.hpp"
#include "app/state/window_page.hpp"
#include "tests/ui/support/main_window_fixture.hpp"

namespace kelvo {
namespace {

class ViewScrollBarTest : public MainWindowFixture {
protected:
    ViewScrollBarTest()
    {
        QStringList commands;
        for (int k = 0; k < 10; ++k)
            commands << QStringLiteral("AT+CMD%1").arg(k);
        history.setStringList(commands);
        state.set_history_rows(&history);
        tags.set_entries({{"VN4", true}, {"VT4", false}, {"DSP_WITH_A_NAME_TOO_LONG_FOR_THE_LIST", true}});
        state.set_tag_filter_rows(&tags);
        ScopeSeriesView one;
        one.pattern = "rssi=";
        series.set_series(std::vector<ScopeSeriesView>(3, one));
        state.set_scope_series(&series);
    }

    void open_page(WindowPage::Value page)
    {
        if (window->property("active_page").toInt() != page)
            QMetaObject::invokeMethod(window, "select_page", Q_ARG(QVariant, page));
        settle();
    }

    // A point on `bar`'s track, `along` px from its start and 1 px in from its outer edge,
    // clear of its thumb and its arrows.
    static QPoint on_track(const QQuickItem* bar, double along)
    {
        const bool vertical = bar->height() > bar->width();
        return bar->mapToScene(vertical ? QPointF(1, along) : QPointF(along, 1)).toPoint();
    }
    // The pointer rests over the middle of `bar`'s track until the bar knows it.
    bool hover(const QQuickItem* bar)
    {
        QTest::mouseMove(window, on_track(bar, (bar->height() > bar->width() ? bar->height() : bar->width()) / 2));
        return QTest::qWaitFor([&] { return bar->property("hovered").toBool(); }, 2000);
    }
    static QQuickItem* arrow(const QQuickItem* bar, const char* which) { return item_in(bar, which); }

    QStringListModel history;
    TagFilterModel tags;
    ScopeSeriesModel series;
};

struct Bar {
    const char* name;
    WindowPage::Value page; // the page that must be open for the bar to show
};
const std::vector<Bar> bars{{"sidePageVerticalBar", WindowPage::Debug},
                            {"historyList", WindowPage::NoPage},
                            {"tagFilterList", WindowPage::NoPage},
                            {"scopeVerticalBar", WindowPage::Scope}};

// The bar named in `bar`: a list's own vertical bar, or the bar of that name.
QQuickItem* bar_of(QQuickItem* named)
{
    QQuickItem* vertical = named == nullptr ? nullptr : find_item(named, "verticalBar");
    return vertical != nullptr ? vertical : named;
}

TEST_F(ViewScrollBarTest, BarsTakeTheWindowsSchemeNotTheDesktops)
{
    ASSERT_NO_FATAL_FAILURE(show_window(1172, 614));
    for (const bool day : {false, true, false}) {
        set_day(day);
        for (const Bar& b : bars) {
            SCOPED_TRACE(std::string(b.name) + (day ? " by day" : " at night"));
            open_page(b.page);
            QQuickItem* bar = bar_of(item(b.name));
            ASSERT_NE(bar, nullptr);
            ASSERT_TRUE(bar->isVisible());
            // Under the pointer the track fills in the scheme's colour.
            EXPECT_TRUE(hover(bar));
            const QImage frame = grab();
            const double length = bar->height();
            EXPECT_EQ(frame.pixelColor(on_track(bar, length / 2)), QColor(day ? "#F0F0F0" : "#2C2C2C"))
                << frame.pixelColor(on_track(bar, length / 2)).name().toStdString();
            QTest::mouseMove(window, {5, 300});
        }
    }
}

// The arrows: 8 × 6 at both ends of a vertical bar, 6 × 8 of a horizontal one, shown only
// while the pointer is over the bar; a click moves the view 10 px, and stops at either end.
TEST_F(ViewScrollBarTest, ArrowsShowUnderThePointerAndStepTenPixels)
{
    ASSERT_NO_FATAL_FAILURE(show_window(1172, 614));
    struct Case {
        const char* list;
        const char* bar;
        const char* other; // the list's bar the other way
        bool vertical;
        WindowPage::Value page; // the page that must be open
    };
    for (const Case& c :
         {Case{"historyList", "verticalBar", "horizontalBar", true, WindowPage::NoPage},
          Case{"tagFilterList", "horizontalBar", "verticalBar", false, WindowPage::NoPage},
          Case{"sidePageView", "sidePageVerticalBar", "sidePageHorizontalBar", true, WindowPage::Debug}}) {
        SCOPED_TRACE(std::string(c.list) + " " + c.bar);
        open_page(c.page);
        QQuickItem* list = item(c.list);
        QQuickItem* bar = item_in(list, c.bar);
        ASSERT_TRUE(bar->isVisible());
        const bool vertical = c.vertical;
        // Where both bars show, each stops short of the 14 px corner where they meet.
        const double length =
            (vertical ? bar->height() : bar->width()) - (item_in(list, c.other)->isVisible() ? 14 : 0);
        const QSizeF arrow_size = vertical ? QSizeF(8, 6) : QSizeF(6, 8);
        const char* offset_name = vertical ? "contentY" : "contentX";
        QQuickItem* back = arrow(bar, "scrollArrowBack");
        QQuickItem* forward = arrow(bar, "scrollArrowForward");
        EXPECT_FALSE(back->isVisible());
        EXPECT_FALSE(forward->isVisible());
        ASSERT_TRUE(hover(bar));
        EXPECT_TRUE(QTest::qWaitFor([&] { return forward->isVisible(); }, 2000));
        EXPECT_TRUE(back->isVisible());
        const QPointF back_at = vertical ? QPointF(3, 4) : QPointF(4, 3);
        const QPointF forward_at = vertical ? QPointF(3, length - 10) : QPointF(length - 10, 3);
        EXPECT_EQ(bar->mapRectFromItem(back, QRectF(0, 0, back->width(), back->height())), QRectF(back_at, arrow_size));
        EXPECT_EQ(bar->mapRectFromItem(forward, QRectF(0, 0, forward->width(), forward->height())),
                  QRectF(forward_at, arrow_size));
        // The arrow is drawn: its middle is not the track's colour, once its shape has grown in.
        const QPoint middle = forward->mapToScene({forward->width() / 2, forward->height() / 2}).toPoint();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage frame = grab();
                return frame.pixelColor(middle) != frame.pixelColor(on_track(bar, length / 2));
            },
            2000));

        const auto offset = [&] { return list->property(offset_name).toDouble(); };
        const double start = offset();
        const double range = vertical
                                 ? list->property("contentHeight").toDouble() + list->property("topMargin").toDouble() +
                                       list->property("bottomMargin").toDouble() - list->height()
                                 : list->property("contentWidth").toDouble() - list->width();
        ASSERT_GT(range, 25);
        click_centre(window, forward);
        EXPECT_DOUBLE_EQ(offset(), start + 10);
        click_centre(window, forward);
        EXPECT_DOUBLE_EQ(offset(), start + 20);
        click_centre(window, back);
        EXPECT_DOUBLE_EQ(offset(), start + 10);
        // Never past either end.
        for (int k = 0; k < 3; ++k)
            click_centre(window, back);
        EXPECT_DOUBLE_EQ(offset(), start);
        for (int k = 0; k < static_cast<int>(range / 10) + 3; ++k)
            click_centre(window, forward);
        EXPECT_DOUBLE_EQ(offset(), start + range);
        QTest::mouseMove(window, {5, 300});
        EXPECT_TRUE(QTest::qWaitFor([&] { return !forward->isVisible(); }, 2000));
    }
}

} // namespace
} // namespace kelvo
