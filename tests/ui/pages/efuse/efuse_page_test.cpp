// The eFuse page and its map, headless: the map view alone at the size of the window's left
// area and the side page alone with the eFuse page open, for what happens inside them; the
// real window for where they stand in it and how its tab opens and closes them. The program
// as shipped switches the feature off at start-up; these tests switch it on themselves
// (AppState starts with it on, and no controller runs here) and play the controller's part:
// the map's labels and bytes, availability, busy and status. The last test runs the real
// controller and checks that nothing of the page can be reached.
#include <QAccessible>
#include <QColor>
#include <QKeyEvent>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/qml_desktop.hpp"
#include "app/controller/controller.hpp"
#include "app/state/window_page.hpp"
#include "tests/app/support/controller_harness.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/ui/support/page_window_fixture.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {
namespace {

// "0x0", "0x10", ... : one label per 16 bytes.
QStringList labels_for(int bytes)
{
    QStringList labels;
    for (int at = 0; at < bytes; at += 16)
        labels << QStringLiteral("0x") + QString::number(at, 16).toUpper();
    return labels;
}

QList<QQuickItem*> named(const QQuickItem* root, const char* name)
{
    QList<QQuickItem*> found;
    for (QQuickItem* it : visual_descendants(root))
        if (it->objectName() == QLatin1String(name))
            found << it;
    return found;
}

// `target`'s rectangle in `frame`'s coordinates.
QRectF rect_in(const QQuickItem* target, const QQuickItem* frame)
{
    return target->mapRectToItem(frame, QRectF(0, 0, target->width(), target->height()));
}

// A colour property as 0xAARRGGBB.
QRgb colour_of(const QQuickItem* target, const char* property = "color")
{
    return target->property(property).value<QColor>().rgba();
}

// The left area beside the open side page, and the side page, in the window at its opening
// size.
constexpr QSize left_area_size(824, 472);
constexpr QSize side_page_size(348, 472);

class EfusePageTest : public PageWindowFixture {
protected:
    EfusePageTest()
    {
        state.set_efuse_row_labels(&labels);
        state.set_efuse_rows(&bytes);
        state.set_day_theme(true);
        state.handlers().efuse_cell_edited = [this](int cell, const QString& text) { edits.emplace_back(cell, text); };
        state.handlers().efuse_cell_committed = [this](int cell, const QString& text) {
            commits.emplace_back(cell, text);
        };
    }

    // The window outlives this class's members and the tests' locals: nothing it does while
    // it goes (a focused cell losing its focus commits) may reach them.
    ~EfusePageTest() override
    {
        state.handlers() = AppState::Handlers{};
        state.set_efuse_row_labels(nullptr);
        state.set_efuse_rows(nullptr);
    }

    // A map of `map_bytes` bytes as the controller shows it: byte i reads i % 256 in hex,
    // except the unread bytes 32 to 47 (row 2).
    void load_map(int map_bytes)
    {
        labels.setStringList(labels_for(map_bytes));
        QStringList texts;
        for (int i = 0; i < map_bytes; ++i)
            texts << (i >= 32 && i < 48 ? QString()
                                        : QStringLiteral("%1").arg(i % 256, 2, 16, QLatin1Char('0')).toUpper());
        bytes.setStringList(texts);
        state.set_efuse_available(map_bytes > 0);
    }

    // The map view alone at `size` with a map of `map_bytes` bytes.
    void show_map(int map_bytes = 1024, QSize size = left_area_size)
    {
        state.set_efuse_enabled(true);
        load_map(map_bytes);
        show_page("EfuseMapView { anchors.fill: parent }", size.width(), size.height());
        activate();
    }

    // The side page alone with the eFuse page open, and a map of `map_bytes` bytes.
    void show_side_page(int map_bytes = 1024)
    {
        state.set_efuse_enabled(true);
        load_map(map_bytes);
        show_page("SidePage { anchors.fill: parent; active_page: WindowPage.Efuse }", side_page_size.width(),
                  side_page_size.height());
        activate();
    }

    // The window at `width` × `height` with a map of `map_bytes` bytes and the eFuse page
    // opened through its tab.
    void open_in_window(int map_bytes, int width = 1200, int height = 760)
    {
        state.set_efuse_enabled(true);
        load_map(map_bytes);
        show_window(width, height);
        activate();
        click(item("efuseTab"));
        ASSERT_EQ(state.layout_mode(), LayoutMode::EfuseMap);
        settle();
    }

    // Keys go to the active window.
    void activate()
    {
        ASSERT_NE(window, nullptr);
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    QQuickItem* grid() const { return item("efuseGrid"); }
    QQuickItem* page() const { return item("efusePage"); }

    // The cell of byte `index`; the test fails, naming the byte, when the grid has none.
    QQuickItem* cell(int index) const
    {
        QQuickItem* g = grid();
        const QList<QQuickItem*> cells = named(g, "efuseCell");
        const auto at = std::find_if(cells.begin(), cells.end(), [index](const QQuickItem* c) {
            return c->property("efuse_cell_index").toInt() == index;
        });
        return required(at == cells.end() ? nullptr : *at, "cell of byte " + std::to_string(index), place_of(g));
    }
    static QQuickItem* input_of(QQuickItem* c) { return item_in(c, "efuseCellInput"); }
    static QString text_of(QQuickItem* target) { return target->property("text").toString(); }

    // Puts the keyboard focus into a cell, as a click does.
    void focus(QQuickItem* c)
    {
        click(input_of(c));
        ASSERT_TRUE(input_of(c)->hasActiveFocus());
    }
    // Types `text` one character at a time, each as its own key press with that text.
    void type(const QString& text)
    {
        for (const QChar ch : text) {
            const int key = ch.isLetterOrNumber() && ch.unicode() < 128 ? ch.toUpper().unicode() : 0;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(window, &press);
            QCoreApplication::sendEvent(window, &release);
        }
    }
    void key(Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window, code, modifiers);
    }

    QStringListModel labels;
    QStringListModel bytes;
    std::vector<std::pair<int, QString>> edits;
    std::vector<std::pair<int, QString>> commits;
};

// The real window with the eFuse page open.
class EfusePageInWindowTest : public EfusePageTest {};

using Call = std::pair<int, QString>;
using Calls = std::vector<Call>;

TEST_F(EfusePageTest, OneKibibyteMapShowsSixtyFourLabelledRowsOfSixteenCells)
{
    show_map(1024);
    ASSERT_NE(maybe_item("efuseGrid"), nullptr);
    EXPECT_EQ(maybe_item("efuseHintText"), nullptr);

    QStringList column_labels;
    for (QQuickItem* label : named(grid(), "efuseColumnLabel"))
        column_labels << text_of(label);
    EXPECT_EQ(column_labels.join(QString()), "0123456789ABCDEF");

    const QList<QQuickItem*> row_labels = named(grid(), "efuseRowLabel");
    ASSERT_EQ(row_labels.size(), 64);
    EXPECT_EQ(text_of(row_labels.first()), "0x0");
    EXPECT_EQ(text_of(row_labels[1]), "0x10");
    EXPECT_EQ(text_of(row_labels.last()), "0x3F0");
    EXPECT_EQ(role_of(row_labels.last()), QAccessible::StaticText);
    EXPECT_EQ(name_of(row_labels.last()), "0x3F0");

    // Every byte once, each showing its own text (row 3, column 15 is byte 63), the unread
    // ones none.
    const QList<QQuickItem*> cells = named(grid(), "efuseCell");
    ASSERT_EQ(cells.size(), 1024);
    std::vector<int> indices;
    for (QQuickItem* c : cells)
        indices.push_back(c->property("efuse_cell_index").toInt());
    std::sort(indices.begin(), indices.end());
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(indices[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(text_of(input_of(cell(63))), "3F");
    EXPECT_EQ(text_of(input_of(cell(47))), "");
    EXPECT_EQ(text_of(input_of(cell(0))), "00");
    EXPECT_EQ(text_of(input_of(cell(0x1AB))), "AB");
    EXPECT_EQ(role_of(input_of(cell(0))), QAccessible::EditableText);
    // Creating the cells raised nothing.
    EXPECT_TRUE(edits.empty());
    EXPECT_TRUE(commits.empty());
}

// Rows and content height per map size; no rows leave the column labels alone, no bar.
TEST_F(EfusePageTest, ContentFollowsTheMapSize)
{
    show_map(1024);
    struct Case {
        int bytes;
        int rows;
        qreal content_height;
    };
    for (const Case& c : {Case{512, 32, 702}, Case{1024, 64, 1406}, Case{0, 0, 0}}) {
        labels.setStringList(labels_for(c.bytes));
        settle();
        QQuickItem* view = item("efuseRowsView");
        EXPECT_EQ(named(grid(), "efuseRow").size(), c.rows) << c.bytes;
        EXPECT_EQ(view->property("contentHeight").toReal(), std::max(c.content_height, view->height())) << c.bytes;
        EXPECT_EQ(view->property("contentWidth").toReal(), view->width()) << c.bytes;
        EXPECT_EQ(item("efuseVerticalBar")->isVisible(), c.content_height > view->height()) << c.bytes;
        EXPECT_FALSE(item("efuseHorizontalBar")->isVisible()) << c.bytes;
        EXPECT_EQ(named(grid(), "efuseColumnLabel").size(), 16);
    }
    if (HasFailure())
        return;
    // A 512-byte map ends at 0x1F0. Rows taken away under a view scrolled to the end leave
    // it at the new end, never past it.
    labels.setStringList(labels_for(1024));
    settle();
    QQuickItem* view = item("efuseRowsView");
    view->setProperty("contentY", 1406 - view->height());
    labels.removeRows(32, 32);
    settle();
    EXPECT_EQ(text_of(named(grid(), "efuseRowLabel").last()), "0x1F0");
    EXPECT_EQ(view->property("contentY").toReal(), 702 - view->height());
}

// The grid fills the map view; the column labels and the byte columns line up at
// 58 + 32 × i; rows are 20 high, 22 apart, below a header as high as one line of its font.
TEST_F(EfusePageTest, GridGeometryAtBothWindowSizes)
{
    // The left area at the window's opening and its smallest size.
    for (const QSize size : {left_area_size, QSize(796, 326)}) {
        SCOPED_TRACE(size.width());
        if (window == nullptr)
            show_map(1024, size);
        else
            resize(size.width(), size.height());
        QQuickItem* g = grid();
        EXPECT_EQ(window_rect(g), window_rect(item("efuseMapView")));
        EXPECT_EQ(window_rect(g), QRectF(QPointF(0, 0), size));

        const qreal w = g->width();
        const qreal h_total = g->height();
        const QList<QQuickItem*> column_labels = named(g, "efuseColumnLabel");
        ASSERT_EQ(column_labels.size(), 16);
        const qreal h = std::ceil(column_labels.first()->implicitHeight());
        EXPECT_EQ(rect_in(item("efuseHeaderRow"), g), QRectF(4, 4, w - 8, h));
        EXPECT_EQ(rect_in(item("efuseMapScroll"), g), QRectF(4, 6 + h, w - 8, h_total - 10 - h));
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(rect_in(column_labels[i], g), QRectF(58 + 32 * i, 4, 30, h)) << i;
            EXPECT_EQ(rect_in(cell(i), g), QRectF(58 + 32 * i, 6 + h, 30, 20)) << i;
            EXPECT_EQ(rect_in(cell(16 * 5 + i), g), QRectF(58 + 32 * i, 6 + h + 22 * 5, 30, 20)) << i;
        }
        EXPECT_EQ(rect_in(input_of(cell(0)), cell(0)), QRectF(3, 0, 24, 20));
        EXPECT_EQ(rect_in(named(g, "efuseRowLabel")[2], g), QRectF(4, 6 + h + 44, 52, 20));
        EXPECT_TRUE(item("efuseVerticalBar")->isVisible());
        EXPECT_FALSE(item("efuseHorizontalBar")->isVisible());
    }
}

// The side page: three panels 60, 90 and 60 high, two 155 px controls a row 9 px in from
// either side, the help text below at 228; the Read lamp and caption centred as a pair.
TEST_F(EfusePageTest, SidePageLayout)
{
    show_side_page(1024);
    QQuickItem* p = page();
    EXPECT_EQ(rect_in(p, item("sidePageView")), QRectF(3, 4, 334, p->height()));

    const struct {
        const char* name;
        QRectF rect;
    } cases[] = {
        {"efuseReadPanel", {0, 0, 334, 60}},        {"efuseMapFilePanel", {0, 66, 334, 90}},
        {"efuseTablePanel", {0, 162, 334, 60}},     {"efuseReadRow", {8, 28, 318, 24}},
        {"efusePathRow", {8, 94, 318, 24}},         {"efuseLoadSaveRow", {8, 124, 318, 24}},
        {"efuseTableRow", {8, 190, 318, 24}},       {"efuseReadButton", {9, 28, 155, 24}},
        {"efuseProgramButton", {170, 28, 155, 24}}, {"efuseMapPathField", {9, 94, 155, 24}},
        {"efuseBrowseButton", {170, 94, 155, 24}},  {"efuseLoadButton", {9, 124, 155, 24}},
        {"efuseSaveButton", {170, 124, 155, 24}},   {"efuseDefaultButton", {9, 190, 155, 24}},
        {"efuseClearButton", {170, 190, 155, 24}},
    };
    for (const auto& c : cases) {
        QQuickItem* it = item_in(p, c.name);
        EXPECT_EQ(rect_in(it, p), c.rect) << c.name;
    }
    QQuickItem* help = item_in(p, "efuseHelpText");
    EXPECT_EQ(rect_in(help, p), QRectF(0, 228, 334, std::ceil(help->implicitHeight())));
    EXPECT_EQ(p->height(), 228 + std::ceil(help->implicitHeight()));

    // Read: lamp and caption centred as a pair, 13 apart; the other captions centred alone.
    QQuickItem* read = item_in(p, "efuseReadButton");
    QQuickItem* read_caption = item_in(read, "caption");
    QQuickItem* lamp = item_in(read, "lamp");
    const qreal c_read = read_caption->width();
    EXPECT_EQ(rect_in(lamp, read), QRectF(9 + (124 - c_read) / 2, 0, 7, 24));
    EXPECT_EQ(rect_in(read_caption, read).x(), lamp->x() + 13);
    QQuickItem* program_caption = item_in(item_in(p, "efuseProgramButton"), "caption");
    EXPECT_EQ(program_caption->x(), 9 + (137 - program_caption->width()) / 2);
    EXPECT_EQ(item_in(item_in(p, "efuseProgramButton"), "lamp")->property("item").value<QObject*>(), nullptr);

    // The panel captions and the button captions are what a screen reader reads.
    EXPECT_EQ(role_of(read_caption), QAccessible::StaticText);
    EXPECT_EQ(name_of(read_caption), "Read");
    EXPECT_EQ(role_of(help), QAccessible::StaticText);
    EXPECT_EQ(name_of(help), "The map grid is shown on the left (EFUSE page). Program writes OTP on the board; it "
                             "can't be undone.");
}

// Which buttons act, which wear the accent and whether the Read lamp is lit, by availability
// and busy; a click raises its callback once, and only while its button is enabled.
TEST_F(EfusePageTest, ButtonsActByAvailabilityAndBusy)
{
    show_side_page(1024);
    QStringList raised;
    auto& h = state.handlers();
    h.efuse_read = [&] { raised << "Read"; };
    h.efuse_program = [&] { raised << "Program"; };
    h.efuse_browse_map = [&] { raised << "Browse"; };
    h.efuse_load_map = [&] { raised << "Load"; };
    h.efuse_save_map = [&] { raised << "Save"; };
    h.efuse_default = [&] { raised << "Default"; };
    h.efuse_clear = [&] { raised << "Clear"; };
    const char* buttons[] = {"efuseReadButton", "efuseProgramButton", "efuseBrowseButton", "efuseLoadButton",
                             "efuseSaveButton", "efuseDefaultButton", "efuseClearButton"};

    const struct {
        bool available;
        bool busy;
        QStringList acting;
    } cases[] = {
        {true, false, {"Read", "Program", "Browse", "Load", "Save", "Default", "Clear"}},
        {true, true, {"Browse", "Save"}},
        {false, false, {"Browse"}},
        {false, true, {"Browse"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "available " << c.available << " busy " << c.busy);
        state.set_efuse_available(c.available);
        state.set_efuse_busy(c.busy);
        settle();
        raised.clear();
        for (const char* name : buttons)
            click(item(name));
        EXPECT_EQ(raised, c.acting);
        const bool can_read = c.acting.contains("Read");
        QQuickItem* read = item("efuseReadButton");
        EXPECT_EQ(read->isEnabled(), can_read);
        EXPECT_EQ(read->property("accent").toBool(), can_read);
        for (bool day : {true, false}) {
            set_day(day);
            QQuickItem* lamp_body = item_in(item_in(read, "lamp"), "body");
            const QRgb lit = day ? 0xFF14C45A : 0xFF39FF7A;
            const QRgb dim = day ? 0xFF0C7335 : 0xFF229648;
            EXPECT_EQ(colour_of(lamp_body), can_read ? lit : dim) << day;
            EXPECT_EQ(item_in(item_in(read, "lamp"), "halo")->property("blur").toReal(), can_read ? 7 : 0);
        }
        set_day(true);
    }
}

TEST_F(EfusePageTest, HelpTextAndMapPathField)
{
    show_side_page(1024);
    QQuickItem* help = item("efuseHelpText");
    const QString hint =
        "The map grid is shown on the left (EFUSE page). Program writes OTP on the board; it can't be undone.";
    const struct {
        bool available;
        const char* status;
        QString shown;
    } cases[] = {
        {false, "Reading eFuse", "This chip has no eFuse map."},
        {true, "", hint},
        {true, "Reading eFuse", "Reading eFuse"},
        {true, "   ", "   "},
    };
    for (const auto& c : cases) {
        state.set_efuse_available(c.available);
        state.set_efuse_status_text(QString::fromLatin1(c.status));
        settle();
        EXPECT_EQ(text_of(help), c.shown) << c.status;
        // The page is as tall as its panels and the wrapped help text.
        EXPECT_EQ(page()->height(), 228 + std::ceil(help->implicitHeight())) << c.status;
    }

    // The map-file field and efuse_map_path follow each other, the field editable whatever
    // the buttons say.
    QQuickItem* field = item("efuseMapPathField");
    QQuickItem* input = item_in(field, "textInput");
    EXPECT_EQ(text_of(field), "Efuse.map");
    state.set_efuse_busy(true);
    click(input);
    key(Qt::Key_End);
    type("2");
    EXPECT_EQ(state.efuse_map_path(), "Efuse.map2");
    state.set_efuse_map_path("other.map");
    EXPECT_EQ(text_of(field), "other.map");
}

// Typing reports every edit; leaving the cell hands the text over, and the controller's
// answer (here: the test writing the byte into the map) shows in the cell.
TEST_F(EfusePageTest, CellEditReportsAndCommitsAndTheMapFollows)
{
    show_map(1024);
    // Byte 32 was not read: an empty cell on the grey face.
    QQuickItem* c = cell(32);
    EXPECT_EQ(colour_of(c), 0xFFD5D8DCu);
    state.handlers().efuse_cell_committed = [this](int index, const QString& text) {
        commits.emplace_back(index, text);
        bytes.setData(bytes.index(index), text);
    };

    focus(c);
    type("A");
    EXPECT_EQ(edits, (Calls{{32, "A"}}));
    EXPECT_TRUE(commits.empty());
    focus(cell(33)); // leaving the cell with a text other than the map's commits it
    EXPECT_EQ(commits, (Calls{{32, "A"}}));
    EXPECT_EQ(c->property("efuse_cell_text").toString(), "A");
    EXPECT_EQ(colour_of(c), 0xFFF4F9F5u);

    // Leaving an unchanged cell commits nothing; Enter always commits.
    commits.clear();
    focus(cell(0));
    EXPECT_TRUE(commits.empty());
    key(Qt::Key_Return);
    EXPECT_EQ(commits, (Calls{{0, "00"}}));

    // A third character puts the map's text back, and that is what is reported.
    edits.clear();
    key(Qt::Key_End);
    type("7");
    EXPECT_EQ(text_of(input_of(cell(0))), "00");
    EXPECT_EQ(edits, (Calls{{0, "00"}}));

    // A character is what the user sees: "e" with a combining accent counts once.
    edits.clear();
    focus(cell(34));
    type(QStringLiteral("e\u0301B"));
    EXPECT_EQ(text_of(input_of(cell(34))), QStringLiteral("e\u0301B"));
    type("C");
    EXPECT_EQ(text_of(input_of(cell(34))), "");

    // A chip change replaces every row: the cell being edited goes with its row and hands
    // nothing over, which would land on a byte of the other chip's map.
    focus(cell(50));
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    commits.clear();
    load_map(512);
    settle();
    EXPECT_TRUE(commits.empty());
    EXPECT_EQ(named(grid(), "efuseRow").size(), 32);
}

// From the first edit a cell shows what was typed, not the map; a new map (the counter) puts
// the map's text back into every cell without a callback.
TEST_F(EfusePageTest, NewMapReplacesTypedTextSilently)
{
    show_map(1024);
    focus(cell(1));
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text_of(input_of(cell(1))), "0");
    focus(cell(2));
    const std::size_t calls = edits.size() + commits.size();
    bytes.setData(bytes.index(1), "5A");
    bytes.setData(bytes.index(3), "5B");
    settle();
    EXPECT_EQ(text_of(input_of(cell(1))), "0");  // edited: keeps what was typed
    EXPECT_EQ(text_of(input_of(cell(3))), "5B"); // untouched: follows the map
    state.set_efuse_grid_counter(state.efuse_grid_counter() + 1);
    EXPECT_EQ(text_of(input_of(cell(1))), "5A");
    EXPECT_EQ(edits.size() + commits.size(), calls);
}

TEST_F(EfusePageTest, UndoIsSwallowedOnceTheCellShowedOtherText)
{
    show_map(1024);
    // A never-touched empty cell: the input's own undo takes the typed character back.
    focus(cell(40));
    type("A");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text_of(input_of(cell(40))), "");
    EXPECT_FALSE(cell(40)->property("efuse_cell_undo_blocked").toBool());

    // A cell that showed the map's text: the first key blocks undo and redo for good.
    focus(cell(5));
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text_of(input_of(cell(5))), "0");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text_of(input_of(cell(5))), "0");
    EXPECT_TRUE(cell(5)->property("efuse_cell_undo_blocked").toBool());
}

// Colours of a cell by its text and focus, drawn in both themes; busy takes the cells out of
// reach.
TEST_F(EfusePageTest, CellLooksAndBusy)
{
    show_map(1024);
    // Byte 255 reads "FF", the colour of an unburnt byte; "Ff" typed is an ordinary text.
    QQuickItem* ff = input_of(cell(255));
    QQuickItem* normal = input_of(cell(1));
    for (bool day : {true, false}) {
        set_day(day);
        const QImage frame = grab();
        auto pixel = [&](QQuickItem* it, qreal x, qreal y) {
            return frame.pixelColor(it->mapToScene(QPointF(x, y)).toPoint()).rgb() & 0xFFFFFF;
        };
        EXPECT_EQ(colour_of(ff), day ? 0xFF868B92u : 0xFF4F8A68u);
        EXPECT_EQ(colour_of(normal), day ? 0xFF000000u : 0xFF5CCC8Cu);
        // Face just inside the frame, and the frame itself: read, unread.
        EXPECT_EQ(pixel(cell(1), 2, 3), day ? 0xF4F9F5u : 0x0E1A12u);
        EXPECT_EQ(pixel(cell(32), 2, 3), day ? 0xD5D8DCu : 0x3E4146u);
        EXPECT_EQ(pixel(cell(1), 0, 10), day ? 0x9AA0A7u : 0x1C1D20u);
        // The view's own face beside the grid.
        EXPECT_EQ(pixel(grid(), 2, 2), day ? 0xF4F9F5u : 0x0E1A12u);
    }
    set_day(true);
    focus(cell(1));
    EXPECT_EQ(grab().pixelColor(cell(1)->mapToScene(QPointF(0, 10)).toPoint()).rgba(), 0xFF12A150u);
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    type("Ff");
    EXPECT_EQ(colour_of(normal), 0xFF000000u);
    focus(cell(255));
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    type("ff");
    EXPECT_EQ(colour_of(ff), 0xFF868B92u);

    // While a read or program runs no cell takes the focus or a key. The focused cell loses
    // its focus as the job starts and, like any cell left, hands its changed text over.
    commits.clear();
    state.set_efuse_busy(true);
    settle();
    EXPECT_FALSE(ff->isEnabled());
    EXPECT_FALSE(ff->hasActiveFocus());
    EXPECT_EQ(commits, (Calls{{255, "ff"}}));
    click(normal);
    EXPECT_FALSE(normal->hasActiveFocus());
    type("1");
    EXPECT_EQ(text_of(normal), "Ff");
}

// The map view shows its notice while the chip has no map and the grid while it has one,
// one at a time; a grid built again starts afresh.
TEST_F(EfusePageTest, HintOrGridByAvailability)
{
    show_map(0);
    QQuickItem* hint = item("efuseHintText");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(maybe_item("efuseGrid"), nullptr);
    EXPECT_EQ(text_of(hint), "This chip has no eFuse map.");
    EXPECT_EQ(name_of(hint), "This chip has no eFuse map.");
    EXPECT_EQ(window_rect(hint), window_rect(item("efuseMapView")));
    for (bool day : {true, false}) {
        set_day(day);
        EXPECT_EQ(colour_of(hint), day ? 0xFF565C64u : 0xFFA9ADB3u);
        const QRectF area = window_rect(item("efuseMapView"));
        EXPECT_EQ(grab().pixelColor(area.topLeft().toPoint() + QPoint(5, 5)).rgb() & 0xFFFFFF,
                  day ? 0xF4F9F5u : 0x0E1A12u);
    }
    set_day(true);

    load_map(1024);
    settle();
    EXPECT_EQ(maybe_item("efuseHintText"), nullptr);
    ASSERT_NE(maybe_item("efuseGrid"), nullptr);
    focus(cell(3));
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    EXPECT_EQ(text_of(input_of(cell(3))), "0");
    state.set_efuse_available(false);
    settle();
    EXPECT_EQ(maybe_item("efuseGrid"), nullptr);
    EXPECT_NE(maybe_item("efuseHintText"), nullptr);
    state.set_efuse_available(true);
    settle();
    EXPECT_EQ(text_of(input_of(cell(3))), "03");
}

// The map view takes the window's left area beside the side page, its notice or its grid
// filling it, at the window's two sizes; the page's tab closes the page again, which gives
// the log its place back.
TEST_F(EfusePageInWindowTest, MapTakesTheLeftAreaAndTheTabClosesThePage)
{
    open_in_window(0);
    const auto left_area = [this] { return window_rect(item("leftArea")); };
    ASSERT_NE(maybe_item("efuseHintText"), nullptr);
    EXPECT_EQ(window_rect(item("efuseHintText")), left_area());
    load_map(1024);
    settle();
    for (const QSize size : {QSize(1200, 760), QSize(1172, 614)}) {
        SCOPED_TRACE(size.width());
        resize(size.width(), size.height());
        ASSERT_NE(maybe_item("efuseGrid"), nullptr);
        EXPECT_EQ(window_rect(item("efuseMapView")), left_area());
        EXPECT_EQ(window_rect(grid()), left_area());
        // The left area leaves 356 to the side page.
        EXPECT_EQ(left_area().width(), size.width() - 20 - 356);
    }
    ASSERT_NE(maybe_item("efusePage"), nullptr);

    click(item("efuseTab"));
    EXPECT_EQ(state.layout_mode(), LayoutMode::LogPanel);
    EXPECT_EQ(maybe_item("efuseMapView"), nullptr);
    EXPECT_EQ(maybe_item("efusePage"), nullptr);
}

// Everything a screen reader can read in `a` and below.
void accessible_texts(QAccessibleInterface* a, QStringList& out, int depth = 0)
{
    if (a == nullptr || depth > 64)
        return;
    for (QAccessible::Text kind : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
        out << a->text(kind);
    for (int i = 0; i < a->childCount(); ++i)
        accessible_texts(a->child(i), out, depth + 1);
}

// The program as shipped: the controller switches the feature off at start-up, so there is no
// tab, select_page refuses the page, and nothing of it reaches a screen reader.
class ShippedEfuseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    TempDir dir;
    AppState state;
    QmlDesktop desktop;
    QQmlApplicationEngine engine;
    std::unique_ptr<Controller> controller;
};

TEST_F(ShippedEfuseTest, NoWayToTheEfusePage)
{
    AppState::set_qml_instance(&state);
    QmlDesktop::set_qml_instance(&desktop);
    QQuickWindow* window = load_window(engine, QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ControllerEnvironment env = environment_in(dir.path());
    env.list_ports = [] { return std::vector<PortEntry>{}; };
    ASSERT_NO_FATAL_FAILURE(start_controller(state, desktop, {}, env, controller));
    controller->attach_window(*window);
    QCoreApplication::processEvents();

    EXPECT_FALSE(state.efuse_enabled());
    EXPECT_FALSE(state.efuse_available());
    // No handler behind any of the page's callbacks: raising one does nothing.
    const AppState::Handlers& h = state.handlers();
    EXPECT_FALSE(h.efuse_read || h.efuse_program || h.efuse_browse_map || h.efuse_load_map || h.efuse_save_map ||
                 h.efuse_default || h.efuse_clear || h.efuse_cell_committed || h.efuse_cell_edited);
    EXPECT_EQ(find_item(window->contentItem(), "efuseTab"), nullptr);
    QMetaObject::invokeMethod(window, "select_page", Q_ARG(QVariant, QVariant(4)));
    QCoreApplication::processEvents();
    EXPECT_EQ(window->property("active_page").toInt(), WindowPage::NoPage);
    EXPECT_EQ(state.layout_mode(), LayoutMode::LogPanel);
    EXPECT_EQ(find_item(window->contentItem(), "efusePage"), nullptr);
    EXPECT_EQ(find_item(window->contentItem(), "efuseMapView"), nullptr);

    QStringList texts;
    accessible_texts(QAccessible::queryAccessibleInterface(window), texts);
    EXPECT_GT(texts.filter(QStringLiteral("AUTO")).size(), 0); // the walk reached the tabs
    EXPECT_TRUE(texts.filter(QStringLiteral("efuse"), Qt::CaseInsensitive).isEmpty())
        << texts.filter(QStringLiteral("efuse"), Qt::CaseInsensitive).join('|').toStdString();
    controller->shut_down();
}

} // namespace
} // namespace kelvo
