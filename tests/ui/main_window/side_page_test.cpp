// The side page with its DEBUG and AUTO SCRIPT pages, alone at the sizes the window gives it:
// where everything lies, that every control can be reached at the smallest window, how the
// cards and bit cells look in both themes, and what a screen reader gets; in the real window,
// where it stands beside the log and that its "×" closes whichever page is open.
#include <QAccessible>
#include <QQuickItem>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/state/bool_list_model.hpp"
#include "app/state/window_page.hpp"
#include "tests/ui/support/page_window_fixture.hpp"
#include "tests/ui/support/scroll_view.hpp"

// Rectangles in failure messages as x, y, width and height.
void PrintTo(const QRectF& r, std::ostream* out)
{
    *out << "(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

namespace kelvo {
namespace {

class SidePageTest : public PageWindowFixture {
protected:
    SidePageTest()
    {
        types.setStringList({"WiFi MAC", "WiFi BB", "WiFi RF"});
        edcca.setStringList({"0", "1", "9"});
        QList<bool> flags(32, false);
        flags[0] = true; // bit 31
        bits.set_values(flags);
        state.set_reg_type_list(&types);
        state.set_edcca_list(&edcca);
        state.set_reg_bits(&bits);
        state.set_auto_log(&auto_rows);
        state.set_day_theme(true);
    }

    // The side page alone, as large as the window at `window_height` gives it, with no page
    // open.
    void show_side_page(int window_height = 760)
    {
        show_page("SidePage { anchors.fill: parent }", 348, window_height - 288);
    }
    // Opens `page` as the window's tabs do.
    void open(WindowPage::Value page)
    {
        side()->setProperty("active_page", int(page));
        settle();
    }
    // Clicks the window's tab `tab`.
    void open_tab(const char* tab)
    {
        click(item(tab));
        settle();
    }
    QQuickItem* side() const { return item("modePanel"); }
    // The log's side of the main area: the side page's neighbour in the main area's row.
    QQuickItem* left_area() const { return side()->parentItem()->childItems().first(); }
    QQuickItem* view() const { return item("sidePageView"); }

    // Every item named `name` drawn inside `root`, in drawing order.
    static QList<QQuickItem*> named(const QQuickItem* root, const char* name)
    {
        QList<QQuickItem*> found;
        for (QQuickItem* it : visual_descendants(root))
            if (it->objectName() == QLatin1String(name))
                found << it;
        return found;
    }
    // The box and the digit of the cell that shows bit `bit`.
    QQuickItem* bit_box(int bit) const { return item_in(item(cell_name(bit)), "bitBox"); }
    static QByteArray cell_name(int bit) { return "bitCell" + QByteArray::number(31 - bit); }

    // Wheel turns over the view's left margin, where no page takes the wheel itself.
    void wheel(int notches)
    {
        const QRectF shown = window_rect(view());
        wheel_at(window, QPointF(shown.left() + 1, shown.center().y()), notches);
        settle();
    }
    bool reveal(const QQuickItem* target) { return wheel_into_view(window, view(), target); }

    // Whether a screen reader walking down from the window reaches `target`: each interface
    // on the way up is listed as a child of the next, up to the window's.
    bool on_tree(QQuickItem* target) const
    {
        QAccessibleInterface* at = QAccessible::queryAccessibleInterface(target);
        for (int depth = 0; at != nullptr && depth < 100; ++depth) {
            if (at->object() == window)
                return true;
            QAccessibleInterface* parent = at->parent();
            if (parent == nullptr || parent->indexOfChild(at) < 0)
                return false;
            at = parent;
        }
        return false;
    }

    QColor pixel(const QImage& frame, QPointF at) const
    {
        const qreal dpr = window->devicePixelRatio();
        return frame.pixelColor(QPoint(int(at.x() * dpr), int(at.y() * dpr)));
    }

    QStringListModel types, edcca, auto_rows;
    BoolListModel bits;
};

// The real window, whose tabs open the side page.
class SidePageInWindowTest : public SidePageTest {};

void expect_near(const QColor& seen, const QColor& wanted, int tolerance, const char* what)
{
    EXPECT_LE(std::abs(seen.red() - wanted.red()), tolerance) << what << " " << seen.name().toStdString();
    EXPECT_LE(std::abs(seen.green() - wanted.green()), tolerance) << what << " " << seen.name().toStdString();
    EXPECT_LE(std::abs(seen.blue() - wanted.blue()), tolerance) << what << " " << seen.name().toStdString();
}

struct Place {
    const char* name;
    QRectF rect;
};

// Where everything lies on the side page at the size the 1200 × 760 window gives it.
TEST_F(SidePageTest, PagesLieWhereTheyBelongAt1200x760)
{
    show_side_page(760);
    EXPECT_FALSE(side()->isVisible());

    open(WindowPage::Debug);
    EXPECT_EQ(item("sidePageTitle")->property("text").toString(), "DEBUG");
    const qreal label = std::ceil(item("bitNumber")->implicitHeight());
    const qreal group = label + 1 + 22;
    const qreal bit_card_y = 40 + 172 + 6;
    const qreal bit_card_h = 8 + 14 + 4 * (6 + group) + 8;
    const std::vector<Place> debug{
        {"sidePageHeader", {4, 4, 340, 26}},
        {"sidePageLamp", {10, 4, 8, 26}},
        {"sidePageTitle", {24, 4, 280, 26}},
        {"sidePageCloseButton", {310, 4, 34, 26}},
        {"sidePageArea", {4, 35, 340, 433}},
        {"sidePageView", {5, 36, 338, 431}},
        {"debugPage", {8, 40, 334, 172 + 6 + bit_card_h + 6 + 150}},
        {"registerCard", {8, 40, 334, 172}},
        {"bitValueCard", {8, bit_card_y, 334, bit_card_h}},
        {"wifiDebugCard", {8, bit_card_y + bit_card_h + 6, 334, 150}},
        {"readButton", {17.5, 180, 101, 24}},
        {"writeButton", {124.5, 180, 101, 24}},
        {"dumpButton", {231.5, 180, 101, 24}},
        {"regValueField", {86, 150, 244, 24}},
        {"digMarginField", {16, bit_card_y + bit_card_h + 6 + 28, 70, 24}},
    };
    for (const Place& p : debug)
        EXPECT_EQ(window_rect(item(p.name)), p.rect) << p.name;
    // Four rows of eight 24 x 22 boxes, 2 apart, each row centred under the caption.
    for (int bit = 31; bit >= 0; --bit) {
        const int row = (31 - bit) / 8;
        const int column = (31 - bit) % 8;
        const QRectF box(72 + 26 * column, bit_card_y + 28 + row * (group + 6) + label + 1, 24, 22);
        EXPECT_EQ(window_rect(bit_box(bit)), box) << "bit " << bit;
    }
    // "not hex" takes its own width from the value field only while it shows.
    state.set_reg_value_invalid(true);
    settle();
    const qreal hint = std::ceil(item("regValueWarning")->implicitWidth());
    ASSERT_GT(hint, 0);
    EXPECT_EQ(window_rect(item("regValueField")), QRectF(86, 150, 244 - hint, 24));
    EXPECT_EQ(window_rect(item("regValueWarning")), QRectF(334 - hint, 150, hint, 24));
    state.set_reg_value_invalid(false);
    settle();
    EXPECT_EQ(window_rect(item("regValueField")), QRectF(86, 150, 244, 24));
    // The page is taller than the view, which scrolls; it is never wider.
    EXPECT_GT(view()->property("contentHeight").toReal(), 431);
    EXPECT_EQ(view()->property("contentWidth").toReal(), 338);

    open(WindowPage::AutoScript);
    EXPECT_EQ(item("sidePageTitle")->property("text").toString(), "AUTO SCRIPT");
    EXPECT_EQ(item("debugPage")->height(), 0);
    const qreal t = std::ceil(item("scriptPathText")->implicitHeight());
    const qreal clear = item("clearAutoLogButton")->implicitWidth();
    const std::vector<Place> autos{
        {"sidePageTitle", {24, 4, 280, 26}},         {"autoPage", {8, 40, 334, 520}},
        {"settingPanel", {8, 40, 334, 60}},          {"intervalField", {112, 68, 80, 24}},
        {"scriptPanel", {8, 106, 334, 96 + t}},      {"scriptPathText", {16, 134, 318, t}},
        {"templateButton", {17, 140 + t, 155, 24}},  {"browseButton", {178, 140 + t, 155, 24}},
        {"runButton", {17, 170 + t, 155, 24}},       {"editButton", {178, 170 + t, 155, 24}},
        {"autoLogList", {8, 208 + t, 334, 322 - t}}, {"clearAutoLogButton", {342 - clear, 536, clear, 24}},
    };
    for (const Place& p : autos)
        EXPECT_EQ(window_rect(item(p.name)), p.rect) << p.name;
}

// In the window an open page takes 348 beside the log, which keeps the rest; with none open
// the side page takes nothing. Its "×" closes whichever page is open and gives the log its
// width back; a page opened again stands where it was.
TEST_F(SidePageInWindowTest, OpenPageStandsBesideTheLogUntilItsCloseButton)
{
    show_window(1200, 760);
    EXPECT_FALSE(side()->isVisible());
    EXPECT_EQ(side()->width(), 0);
    EXPECT_EQ(left_area()->width(), 1180);
    for (const char* tab : {"debugTab", "autoTab"}) {
        SCOPED_TRACE(tab);
        open_tab(tab);
        EXPECT_TRUE(side()->isVisible());
        EXPECT_EQ(window_rect(side()), QRectF(842, 80, 348, 472));
        EXPECT_EQ(left_area()->width(), 824);
        click(item("sidePageCloseButton"));
        settle();
        EXPECT_FALSE(side()->isVisible());
        EXPECT_EQ(state.layout_mode_b(), WindowPage::NoPage);
        EXPECT_EQ(left_area()->width(), 1180);
    }
    open_tab("debugTab");
    EXPECT_EQ(window_rect(item("registerCard")), QRectF(850, 120, 334, 172));
}

// At the smallest window the view is shorter than either page: the wheel brings the last
// controls into view, and they work there.
TEST_F(SidePageTest, EveryControlIsReachableAtTheSmallestWindow)
{
    int disabled = 0, cleared = 0;
    state.handlers().set_power_save = [&](bool on) { disabled += on ? 0 : 1; };
    state.handlers().clear_auto_log = [&] { ++cleared; };
    show_side_page(614);
    open(WindowPage::Debug);
    EXPECT_EQ(view()->height(), 614 - 288 - 8 - 26 - 5 - 2);
    QQuickItem* last = item("powerSaveDisableButton");
    EXPECT_FALSE(window_rect(view()).contains(window_rect(last)));
    ASSERT_TRUE(reveal(last));
    click(last);
    EXPECT_EQ(disabled, 1);
    // The wheel stops at the end of the page, not past it.
    wheel(-5);
    EXPECT_EQ(view()->property("contentY").toReal(), view()->property("contentHeight").toReal() - view()->height());
    ASSERT_TRUE(reveal(item("readButton")));
    wheel(20);
    EXPECT_EQ(view()->property("contentY").toReal(), 0);

    open(WindowPage::AutoScript);
    EXPECT_EQ(view()->property("contentWidth").toReal(), view()->width());
    ASSERT_TRUE(reveal(item("clearAutoLogButton")));
    click(item("clearAutoLogButton"));
    EXPECT_EQ(cleared, 1);
}

// While a read is pending, Read is switched off and loses its armed look: the plain frame and
// the plain shadow of its neighbour Write, in both themes; it is armed again once the read ends.
TEST_F(SidePageTest, ReadDropsItsArmedLookWhileAReadIsPending)
{
    show_side_page();
    open(WindowPage::Debug);
    QQuickItem* read = item("readButton");
    QQuickItem* write = item("writeButton");
    // Whether the two buttons' frames and the plate just around them (left of and below each)
    // look alike; the card's faint sheen may differ by a few levels from one place to the other.
    const auto framed_alike = [](const QImage& frame, const QQuickItem* a, const QQuickItem* b) {
        const QPoint at_a = a->mapToScene({0, 0}).toPoint();
        const QPoint at_b = b->mapToScene({0, 0}).toPoint();
        const int w = qRound(a->width());
        for (const QPoint p : {QPoint(0, 12), QPoint(w / 2, 0), QPoint(-1, 12), QPoint(-2, 12), QPoint(-4, 12),
                               QPoint(w / 2, 24), QPoint(w / 2, 25), QPoint(w / 2, 27)}) {
            const QColor one = frame.pixelColor(at_a + p), other = frame.pixelColor(at_b + p);
            if (std::abs(one.red() - other.red()) > 4 || std::abs(one.green() - other.green()) > 4 ||
                std::abs(one.blue() - other.blue()) > 4)
                return false;
        }
        return true;
    };
    for (const bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        set_day(day);
        const QColor armed(day ? "#008000" : "#3FBF78");
        state.set_reg_reading(false);
        settle();
        QImage frame = grab();
        EXPECT_EQ(frame.pixelColor(read->mapToScene({0, 12}).toPoint()), armed);
        EXPECT_FALSE(framed_alike(frame, read, write));

        state.set_reg_reading(true);
        settle();
        frame = grab();
        EXPECT_EQ(frame.pixelColor(read->mapToScene({0, 12}).toPoint()), QColor(day ? "#9AA0A7" : "#1C1D20"));
        EXPECT_TRUE(framed_alike(frame, read, write));
    }
}

TEST_F(SidePageTest, BitCellsAndCardsInBothThemes)
{
    show_side_page();
    open(WindowPage::Debug);
    struct Look {
        bool day;
        QColor set_box, clear_box, frame, card_line, card_top, page_area;
    };
    const Look looks[] = {
        {true, "#BFE3CC", "#F4F9F5", "#9AA0A7", "#FFFFFF", "#F3F4F6", "#D0D4D8"},
        {false, "#1D5A3A", "#0E1A12", "#1C1D20", "#6C7077", "#4A4D52", "#242629"},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.day ? "day" : "night");
        set_day(look.day);
        const QImage frame = grab();
        const QRectF set = window_rect(bit_box(31));
        const QRectF clear = window_rect(bit_box(30));
        EXPECT_EQ(pixel(frame, set.topLeft() + QPointF(3, 3)), look.set_box);
        EXPECT_EQ(pixel(frame, clear.topLeft() + QPointF(3, 3)), look.clear_box);
        EXPECT_EQ(pixel(frame, clear.topLeft() + QPointF(12, 0)), look.frame);
        EXPECT_EQ(item_in(item(cell_name(31)), "bitDigit")->property("text").toString(), "1");
        EXPECT_EQ(item_in(item(cell_name(30)), "bitDigit")->property("text").toString(), "0");

        const QRectF card = window_rect(item("registerCard"));
        EXPECT_EQ(pixel(frame, card.topLeft() + QPointF(card.width() / 2, 0)), look.frame);
        EXPECT_EQ(pixel(frame, card.topLeft() + QPointF(card.width() / 2, 1)), look.card_line);
        // Near the top of the face, where the sheen over it is all but clear.
        expect_near(pixel(frame, card.topLeft() + QPointF(6, 3)), look.card_top, 3, "card face");
        const QRectF area = window_rect(item("sidePageArea"));
        expect_near(pixel(frame, area.topLeft() + QPointF(2, 2)), look.page_area, 1, "page area");
    }

    // The pointer turns only that box's frame green.
    set_day(true);
    const QRectF box = window_rect(bit_box(30));
    QTest::mouseMove(window, box.center().toPoint());
    settle();
    QImage frame = grab();
    EXPECT_EQ(pixel(frame, box.topLeft() + QPointF(12, 0)), QColor("#12A150"));
    EXPECT_EQ(pixel(frame, window_rect(bit_box(29)).topLeft() + QPointF(12, 0)), QColor("#9AA0A7"));
}

TEST_F(SidePageTest, BitCellsShowExactlyThirtyTwoRowsElseAllClear)
{
    show_side_page();
    open(WindowPage::Debug);
    auto shown = [&] {
        QString digits;
        for (int bit = 31; bit >= 0; --bit)
            digits += item_in(item(cell_name(bit)), "bitDigit")->property("text").toString();
        return digits;
    };
    QList<bool> flags(32, false);
    flags[0] = flags[31] = true;
    bits.set_values(flags);
    EXPECT_EQ(shown(), "1" + QString(30, '0') + "1");
    for (int rows : {31, 33}) {
        bits.set_values(QList<bool>(rows, true));
        EXPECT_EQ(shown(), QString(32, '0')) << rows;
    }
    EXPECT_EQ(named(item("bitValueCard"), "bitBox").size(), 32);
}

TEST_F(SidePageTest, ScreenReadersGetEveryFieldCellAndButton)
{
    state.set_script_path("/tmp/scripts/run.txt");
    auto_rows.setStringList({"12:00:00.000  run run.txt"});
    show_side_page();
    open(WindowPage::Debug);

    auto expect_text = [&](QQuickItem* it, const QString& name) {
        ASSERT_NE(it, nullptr) << name.toStdString();
        EXPECT_EQ(role_of(it), QAccessible::StaticText) << name.toStdString();
        EXPECT_EQ(name_of(it), name);
        EXPECT_TRUE(on_tree(it)) << name.toStdString();
    };
    auto caption_of = [&](const char* button) { return item_in(item(button), "caption"); };
    const std::vector<std::pair<const char*, const char*>> buttons{
        {"readButton", "Read"},
        {"writeButton", "Write"},
        {"dumpButton", "Dump"},
        {"digMarginButton", "DIG_MARGIN"},
        {"edccaButton", "EDCCA"},
        {"dbgButton", "DBG"},
        {"powerSaveEnableButton", "Enable"},
        {"powerSaveDisableButton", "Disable"},
        {"sidePageCloseButton", "\u00D7"},
    };
    for (const auto& [button, caption] : buttons) {
        expect_text(caption_of(button), QString::fromUtf8(caption));
        // The button itself is no button to a screen reader: its caption speaks for it.
        EXPECT_EQ(role_of(item(button)), QAccessible::NoRole) << button;
    }
    for (const char* field : {"rfPathField", "regAddressField", "regValueField", "digMarginField", "dbgMarginField",
                              "faIntervalField", "cckFaText", "ofdmFaText"}) {
        QQuickItem* input = item_in(item(field), "textInput");
        EXPECT_EQ(role_of(input), QAccessible::EditableText) << field;
        EXPECT_TRUE(on_tree(input)) << field;
    }
    for (int bit = 31; bit >= 0; --bit) {
        QQuickItem* cell = item(cell_name(bit));
        expect_text(item_in(cell, "bitNumber"), QString::number(bit));
        expect_text(item_in(cell, "bitDigit"), bit == 31 ? "1" : "0");
        EXPECT_EQ(role_of(item_in(cell, "bitBox")), QAccessible::NoRole);
    }
    QStringList texts;
    for (QQuickItem* it : visual_descendants(side()))
        if (role_of(it) == QAccessible::StaticText && it->isVisible())
            texts << name_of(it);
    for (const char* text : {"DEBUG", "Register Process", "Bit Value", "WiFi Debug", "Type:", "RF Path:", "Address:",
                             "Value:", "every", "s", "CCK FA:", "OFDM FA:", "Power Save:", "WiFi MAC"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;

    open(WindowPage::AutoScript);
    for (const auto& [button, caption] :
         std::vector<std::pair<const char*, const char*>>{{"templateButton", "Template"},
                                                          {"browseButton", "Browse"},
                                                          {"runButton", "Execute"},
                                                          {"editButton", "Edit"},
                                                          {"clearAutoLogButton", "Clear Auto Log"}})
        expect_text(caption_of(button), QString::fromUtf8(caption));
    expect_text(item("scriptPathText"), "/tmp/scripts/run.txt");
    EXPECT_EQ(role_of(item_in(item("intervalField"), "textInput")), QAccessible::EditableText);
    EXPECT_EQ(role_of(item("autoLogList")), QAccessible::List);
    EXPECT_EQ(name_of(item("autoLogList")), "");
    QList<QQuickItem*> rows;
    for (QQuickItem* it : visual_descendants(item("autoLogList")))
        if (it->property("display").isValid())
            rows << it;
    ASSERT_EQ(rows.size(), 1);
    expect_text(rows.first(), "12:00:00.000  run run.txt");
}

} // namespace
} // namespace kelvo
