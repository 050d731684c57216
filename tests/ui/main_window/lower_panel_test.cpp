// The lower panel of the real window, headless: where every section, caption, field and button
// stands at the two reference sizes, how its two lists scroll, what its rows and the CLOSE ON
// DOWNLOAD row raise, its colours in both themes and the texts a screen reader gets.
#include <QStringListModel>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "app/log_view/tag_filter_model.hpp"
#include "app/state/bool_list_model.hpp"
#include "tests/ui/support/lower_half_fixture.hpp"

namespace kelvo {
namespace {

class LowerPanelTest : public LowerHalfFixture {
protected:
    // One wheel notch (positive: away from the user, towards the top) over `target`.
    void wheel(QQuickItem* target, int notches) { turn(target, QPoint(), QPoint(0, 120 * notches)); }

    // A wheel turn or a touchpad swipe over `target`, as the device gives it.
    void turn(QQuickItem* target, QPoint pixels, QPoint angle)
    {
        const QPointF at = scene_centre(target);
        QWheelEvent event(at, window->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(window, &event);
        settle();
    }

    // How far a list's view can scroll down, and how far it is scrolled.
    static double scroll_range(QQuickItem* list)
    {
        const double content = list->property("contentHeight").toDouble() + list->property("topMargin").toDouble() +
                               list->property("bottomMargin").toDouble();
        return std::max(0.0, content - list->height());
    }
    static double scrolled(QQuickItem* list)
    {
        return list->property("contentY").toDouble() + list->property("topMargin").toDouble();
    }

    // The rows a list shows, top to bottom.
    static QList<QQuickItem*> rows_of(QQuickItem* list)
    {
        QList<QQuickItem*> rows;
        for (QQuickItem* child : list->property("contentItem").value<QQuickItem*>()->childItems())
            if (child->property("index").isValid() && child->isVisible())
                rows << child;
        std::sort(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
        return rows;
    }

    void use_tags(std::vector<TagFilterEntry> entries)
    {
        tags.set_entries(std::move(entries));
        state.set_tag_filter_rows(&tags);
        settle();
    }

    QStringListModel history;
    TagFilterModel tags;
};

// Every section, caption, field and button the layout places, in window coordinates.
const PlacedBox placed_boxes[] = {
    {"lowerPanel", BodyRow::Lower, 10, 0, 0, -20, 1, 120},
    {"screwTopLeft", BodyRow::Lower, 15, 0, 5, 7, 0, 7},
    {"screwTopRight", BodyRow::Lower, -22, 1, 5, 7, 0, 7},
    {"screwBottomLeft", BodyRow::Lower, 15, 0, 108, 7, 0, 7},
    {"screwBottomRight", BodyRow::Lower, -22, 1, 108, 7, 0, 7},
    {"historyPanel", BodyRow::Lower, 28, 0, 10, -862, 1, 100},
    {"historyHeader", BodyRow::Lower, 28, 0, 10, -862, 1, 18},
    {"historyFrame", BodyRow::Lower, 28, 0, 32, -862, 1, 78},
    {"historyList", BodyRow::Lower, 31, 0, 35, -868, 1, 72},
    {"loggingPanel", BodyRow::Lower, -818, 1, 10, 100, 0, 100},
    {"loggingTitleRow", BodyRow::Lower, -818, 1, 10, 100, 0, 18},
    {"loggingButton", BodyRow::Lower, -818, 1, 32, 100, 0, 50},
    {"openDirButton", BodyRow::Lower, -818, 1, 88, 100, 0, 22},
    {"serialPanel", BodyRow::Lower, -702, 1, 10, 528, 0, 100},
    {"serialCaption", BodyRow::Lower, -702, 1, 10, 528, 0, 18},
    {"serialGrid", BodyRow::Lower, -702, 1, 32, 362, 0, 78},
    {"portLabel", BodyRow::Lower, -702, 1, 32, 62, 0, 22},
    {"portField", BodyRow::Lower, -634, 1, 32, 120, 0, 22},
    {"baudLabel", BodyRow::Lower, -508, 1, 32, 62, 0, 22},
    {"baudField", BodyRow::Lower, -440, 1, 32, 100, 0, 22},
    {"dataBitsLabel", BodyRow::Lower, -702, 1, 60, 62, 0, 22},
    {"dataBitsField", BodyRow::Lower, -634, 1, 60, 120, 0, 22},
    {"parityLabel", BodyRow::Lower, -508, 1, 60, 62, 0, 22},
    {"parityField", BodyRow::Lower, -440, 1, 60, 100, 0, 22},
    {"stopBitsLabel", BodyRow::Lower, -702, 1, 88, 62, 0, 22},
    {"stopBitsField", BodyRow::Lower, -634, 1, 88, 120, 0, 22},
    {"encodingLabel", BodyRow::Lower, -508, 1, 88, 62, 0, 22},
    {"encodingField", BodyRow::Lower, -440, 1, 88, 100, 0, 22},
    {"portColumn", BodyRow::Lower, -330, 1, 32, 156, 0, 78},
    {"openButton", BodyRow::Lower, -330, 1, 32, 156, 0, 50},
    {"closeOnDownloadRow", BodyRow::Lower, -330, 1, 88, 156, 0, 22},
    {"closeOnDownloadBox", BodyRow::Lower, -329, 1, 92, 14, 0, 14},
    {"tagFilterPanel", BodyRow::Lower, -158, 1, 10, 130, 0, 100},
    {"tagFilterCaption", BodyRow::Lower, -158, 1, 10, 130, 0, 18},
    {"tagFilterFrame", BodyRow::Lower, -158, 1, 32, 130, 0, 78},
    {"tagFilterList", BodyRow::Lower, -155, 1, 35, 124, 0, 72},
};

TEST_F(LowerPanelTest, EveryElementStandsWhereTheLayoutPutsItAtBothSizes)
{
    show_window();
    for (const QSize size : {QSize(1200, 760), QSize(1172, 614)}) {
        resize(size.width(), size.height());
        for (const PlacedBox& box : placed_boxes) {
            QQuickItem* target = item(box.name);
            const QRectF expected = box.at(size.width(), size.height());
            EXPECT_EQ(window_rect(target), expected)
                << box.name << " at " << size.width() << "x" << size.height() << ": " << describe(window_rect(target))
                << " instead of " << describe(expected);
        }
        // The header: DELETE keeps its width (at least 64) at the right end, the caption the rest.
        const QRectF caption = window_rect(item("historyCaption"));
        const QRectF del = window_rect(item("historyDeleteButton"));
        EXPECT_GE(del.width(), 64);
        EXPECT_EQ(del.height(), 18);
        EXPECT_EQ(caption.x(), 28);
        EXPECT_EQ(caption.right(), del.x());
        EXPECT_EQ(del.right(), 28 + size.width() - 862);
        // The LOGGING dot stands 6 after its caption; its disc is 8 across at y 5.
        const QRectF dot = window_rect(item("loggingDot"));
        EXPECT_EQ(dot.x(), window_rect(item("loggingCaption")).right() + 6);
        EXPECT_EQ(dot.size(), QSizeF(8, 18));
        EXPECT_EQ(window_rect(item_in(item("loggingDot"), "disc")), QRectF(dot.x(), dot.y() + 5, 8, 8));
        // The CLOSE ON DOWNLOAD label follows the box at x 21 of the row.
        EXPECT_EQ(window_rect(item("closeOnDownloadLabel")).x(), size.width() - 330 + 21);
    }
    // HISTORY alone takes a wider window's extra width; DELETE keeps its own.
    const double delete_width = item("historyDeleteButton")->width();
    resize(1290, 760);
    EXPECT_EQ(item("historyPanel")->width(), 428);
    EXPECT_EQ(item("historyDeleteButton")->width(), delete_width);
    EXPECT_EQ(window_rect(item("tagFilterPanel")).x(), 1290 - 158);
}

TEST_F(LowerPanelTest, HistoryRowsStackAt20AndScrollByWheelOnly)
{
    state.set_history_rows(&history);
    show_window();
    QQuickItem* list = item("historyList");
    EXPECT_EQ(scroll_range(list), 0); // no rows: just the padding, nothing to scroll
    EXPECT_FALSE(item_in(list, "verticalBar")->isVisible());

    history.setStringList({"AT+VER", "AT+RST", "help", "status"});
    settle();
    EXPECT_EQ(list->property("contentHeight").toDouble() + 6, 85);
    EXPECT_EQ(scroll_range(list), 13);
    const QList<QQuickItem*> rows = rows_of(list);
    ASSERT_EQ(rows.size(), 4);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(window_rect(rows[k]), QRectF(34, window_rect(list).y() + 3 + 20 * k, 1200 - 874, 19)) << k;
    EXPECT_TRUE(item_in(list, "verticalBar")->isVisible());

    // A drag moves nothing; the wheel scrolls to the end and no further.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, scene_centre(rows[3]));
    QTest::mouseMove(window, scene_centre(rows[0]));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, scene_centre(rows[0]));
    EXPECT_EQ(scrolled(list), 0);
    wheel(list, -1);
    EXPECT_EQ(scrolled(list), 13);
    wheel(list, 1);
    EXPECT_EQ(scrolled(list), 0);
    // A touchpad's swipe moves the list by its own pixels, as in the other scroll views.
    turn(list, QPoint(0, -5), QPoint(0, -15));
    EXPECT_EQ(scrolled(list), 5);
}

TEST_F(LowerPanelTest, TagRowsStackAt22AndAClickFlipsAtOnce)
{
    std::vector<int> toggled;
    state.handlers().tag_filter_toggled = [&](int row) { toggled.push_back(row); };
    use_tags({{"VN4", true}, {"VT4", false}, {"DSP", true}});
    show_window();
    QQuickItem* list = item("tagFilterList");
    EXPECT_EQ(list->property("contentHeight").toDouble() + 10, 74);
    EXPECT_EQ(scroll_range(list), 2);
    const QList<QQuickItem*> rows = rows_of(list);
    ASSERT_EQ(rows.size(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(window_rect(rows[k]), QRectF(1200 - 150, window_rect(list).y() + 5 + 22 * k, 114, 20)) << k;

    // A disabled channel: empty box, grey name; a click ticks it at once and reports the row.
    QQuickItem* second = rows[1];
    EXPECT_FALSE(second->property("checked").toBool());
    click(item_in(second, "tagName"));
    EXPECT_TRUE(second->property("checked").toBool());
    EXPECT_EQ(toggled, std::vector<int>{1});
    // Two quick clicks report twice and leave the tick as it was.
    click(rows[0]);
    click(rows[0]);
    EXPECT_TRUE(rows[0]->property("checked").toBool());
    EXPECT_EQ(toggled, (std::vector<int>{1, 0, 0}));

    // Another chip's channels rebuild the rows from their flags.
    use_tags({{"Core0", false}});
    ASSERT_EQ(rows_of(list).size(), 1);
    EXPECT_FALSE(rows_of(list)[0]->property("checked").toBool());
    EXPECT_EQ(scroll_range(list), 0);
}

TEST_F(LowerPanelTest, CloseOnDownloadFlipsOncePerClickAnywhereOnTheRow)
{
    std::vector<bool> reported;
    state.handlers().close_on_download_changed = [&](bool on) { reported.push_back(on); };
    show_window();
    click(item("closeOnDownloadBox"));
    EXPECT_TRUE(state.close_on_download());
    click(item("closeOnDownloadLabel"));
    EXPECT_FALSE(state.close_on_download());
    click(item("closeOnDownloadRow"));
    EXPECT_TRUE(state.close_on_download());
    EXPECT_EQ(reported, (std::vector<bool>{true, false, true}));
}

TEST_F(LowerPanelTest, PortListOpensUpwards320WideWithItsLabels)
{
    QStringListModel ports({"/dev/ttyUSB0", "/dev/ttyUSB1"});
    QStringListModel labels({"/dev/ttyUSB0: Board A", "/dev/ttyUSB1: Board B"});
    state.set_port_list(&ports);
    state.set_port_labels(&labels);
    show_window();
    click(item("portField"));
    QQuickItem* popup = maybe_item("popupFrame");
    ASSERT_NE(popup, nullptr);
    const QRectF field = window_rect(item("portField"));
    const QRectF list = window_rect(popup);
    EXPECT_EQ(list.width(), 320);
    EXPECT_EQ(list.height(), 2 * 22 + 6);
    EXPECT_EQ(list.bottom(), field.top() - 2);
    QStringList shown;
    for (QQuickItem* row : visual_descendants(popup))
        if (row->property("row_text").isValid())
            shown << row->property("row_text").toString();
    EXPECT_TRUE(shown.contains("/dev/ttyUSB1: Board B")) << shown.join(", ").toStdString();
}

TEST_F(LowerPanelTest, ColoursOfThePlateTheDotAndTheTickBoxInBothThemes)
{
    show_window();
    QQuickItem* plate = item("lowerPanel");
    QQuickItem* dot = item_in(item("loggingDot"), "disc");
    QQuickItem* box = item_in(item("closeOnDownloadBox"), "checkFace");
    QQuickItem* screen = item_in(item("historyFrame"), "frameScreen");
    const double sheen_gap = 1 + 0.34 * (plate->width() - 2); // where the brushed streaks fade out
    for (const bool on : {false, true}) {
        state.set_logging(on);
        state.set_close_on_download(on);
        const std::vector<ColourProbe> probes = {
            {"plate face near its bottom", plate, {sheen_gap, 115}, "#DDE0E4", "#373A3E"},
            {"plate border", plate, {sheen_gap, 119}, "#9AA0A7", "#1C1D20"},
            {"plate top line", plate, {sheen_gap, 1}, "#FFFFFF", "#6C7077"},
            {"list screen centre", screen, {screen->width() / 2, screen->height() / 2}, "#FFFFFF", "#0B1F15"},
            {"list screen corner", screen, {1, 1}, "#EEF3EF", "#040A07"},
            {"list frame bevel top", item("historyFrame"), {40, 0}, "#9A9FA6", "#17181A"},
            {"list frame ring", item("historyFrame"), {40, 1}, "#7D8A82", "#020403"},
            {"logging dot", dot, {5, 5}, on ? "#14C45A" : "#E5322D", on ? "#39FF7A" : "#FF4B4B"},
            {"tick box face", box, {11, 11}, "#F4F9F5", "#0E1A12"},
            {"tick box border", box, {0, 7}, on ? "#008000" : "#9AA0A7", on ? "#3FBF78" : "#1C1D20"},
        };
        for (const bool day : {true, false}) {
            set_day(day);
            const QImage frame = grab();
            expect_colours(frame, probes, day, on ? ", on" : ", off");
            // The tick shows only while the box is ticked.
            const QColor face(day ? "#F4F9F5" : "#0E1A12");
            EXPECT_EQ(!near_colour(pixel_in(frame, box, {5, 9}), face, 40), on) << (day ? "day" : "night");
        }
    }
}

TEST_F(LowerPanelTest, ScreenReadersGetEveryCaptionAndRow)
{
    history.setStringList({"AT+VER", "<b>reset</b>"});
    state.set_history_rows(&history);
    use_tags({{"VN4", true}, {"VT4", false}});
    show_window();
    const QStringList texts = published_texts(item("lowerPanel"));
    for (const char* expected :
         {"HISTORY", "DELETE", "AT+VER", "<b>reset</b>", "LOGGING", "START", "OPEN DIR", "SERIAL", "PORT", "BAUD",
          "DATA BITS", "PARITY", "STOP BITS", "ENCODING", "OPEN", "CLOSE ON DOWNLOAD", "TAG FILTER", "VN4", "VT4"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // Captions that follow the state answer as they show.
    state.set_connected(true);
    state.set_logging(true);
    settle();
    const QStringList now = published_texts(item("lowerPanel"));
    for (const char* expected : {"SERIAL  \u2014  LOCKED WHILE OPEN", "CLOSE", "STOP"})
        EXPECT_TRUE(now.contains(QString::fromUtf8(expected))) << expected;
}

} // namespace
} // namespace kelvo
