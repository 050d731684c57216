// What a screen reader finds in the window: the tree the window publishes, walked from the
// window down as the accessibility bridge walks it, in both themes and with each page open.
// Every text answers with exactly what it shows, buttons only through their captions, the
// text fields as editable texts with their current text, the logo as an image and the logs as
// lists.
#include <QAccessible>
#include <QQuickItem>
#include <QStringListModel>
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "tests/ui/support/main_window_fixture.hpp"

namespace kelvo {
namespace {

struct Node {
    QAccessible::Role role;
    QString name;
    QObject* object;
    bool invisible;
};

void walk(QAccessibleInterface* node, std::vector<Node>& found, int depth = 0)
{
    if (node == nullptr || depth > 80)
        return;
    found.push_back({node->role(), node->text(QAccessible::Name), node->object(), node->state().invisible != 0});
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), found, depth + 1);
}

class AccessibilityTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // As the program starts: the eFuse page switched off, a chip and a port listed.
        state.set_efuse_enabled(false);
        state.set_chip_list(&chips);
        state.set_port_list(&ports);
        ASSERT_NO_FATAL_FAILURE(show_window());
    }

    std::vector<Node> tree() const
    {
        std::vector<Node> found;
        walk(QAccessible::queryAccessibleInterface(window), found);
        return found;
    }
    // The texts a reader finds, shown or in a hidden region (or only those shown).
    std::set<QString> texts(bool showing_only = false) const
    {
        std::set<QString> found;
        for (const Node& n : tree())
            if (n.role == QAccessible::StaticText && !(showing_only && n.invisible))
                found.insert(n.name);
        return found;
    }
    void open_page(const char* tab)
    {
        click(item(tab));
        settle();
    }

    QStringListModel chips{QStringList{"Q2"}};
    QStringListModel ports{QStringList{"ttyUSB0"}};
};

// The rules that hold for every element, whatever is open and in either theme.
TEST_F(AccessibilityTest, EveryElementAnswersByItsRole)
{
    for (const char* tab : {static_cast<const char*>(nullptr), "autoTab", "debugTab", "scopeTab"}) {
        if (tab != nullptr)
            open_page(tab);
        for (const bool day : {true, false}) {
            SCOPED_TRACE(std::string(tab == nullptr ? "no page" : tab) + (day ? ", day" : ", night"));
            set_day(day);
            int images = 0, lists = 0, inputs = 0;
            for (const Node& n : tree()) {
                // Buttons publish their caption text, never a button of their own.
                EXPECT_NE(n.role, QAccessible::Button);
                EXPECT_NE(n.role, QAccessible::PushButton);
                auto* shown = qobject_cast<QQuickItem*>(n.object);
                if (n.role == QAccessible::StaticText && shown != nullptr && shown->inherits("QQuickText")) {
                    // The status message answers with status_text, which is what it shows.
                    EXPECT_EQ(n.name, shown->property("text").toString()) << shown->objectName().toStdString();
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(shown);
                    EXPECT_TRUE(a->text(QAccessible::Value).isEmpty()) << n.name.toStdString();
                }
                if (n.role == QAccessible::EditableText) {
                    ++inputs;
                    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(n.object);
                    ASSERT_NE(a->textInterface(), nullptr);
                    const int length = a->textInterface()->characterCount();
                    EXPECT_EQ(a->textInterface()->text(0, length), n.object->property("text").toString());
                }
                images += n.role == QAccessible::Graphic ? 1 : 0;
                lists += n.role == QAccessible::List ? 1 : 0;
            }
            EXPECT_EQ(images, 1);
            EXPECT_EQ(lists, 2); // the log and the auto log
            EXPECT_GT(inputs, 0);
            // The window's own texts, in every state.
            const std::set<QString> found = texts();
            for (const char* text :
                 {"Ovela Kelvo Tool", "V3.0.1", "CHIP", "Q2", "EDIT", "OPTION", "HELP", "AUTO", "DBG", "SCOPE", "CMD",
                  "HISTORY", "DELETE", "LOGGING", "START", "OPEN DIR", "SERIAL", "PORT", "BAUD", "DATA BITS",
                  "PARITY", "STOP BITS", "ENCODING", "OPEN", "CLOSE ON DOWNLOAD", "TAG FILTER", "DISCONNECTED",
                  "×", "Register Process", "Type:", "RF Path:", "Address:", "Value:", "not hex", "Read", "Write",
                  "Dump", "Bit Value", "WiFi Debug", "DIG_MARGIN", "EDCCA", "s", "Power Save:", "Enable",
                  "Disable", "every", "CCK FA:", "OFDM FA:"})
                EXPECT_TRUE(found.count(QString::fromUtf8(text))) << text;
            // The switched-off eFuse page has no tab to read.
            EXPECT_FALSE(found.count("EFUSE"));
        }
    }
}

// Each page's texts show while it is open; the scope panel shows only while its page is open.
TEST_F(AccessibilityTest, EachPageReadsItsTexts)
{
    struct Page {
        const char* tab;
        const char* title;
        std::vector<const char*> texts;
    };
    const std::vector<Page> pages{
        {"autoTab", "AUTO SCRIPT", {"Setting", "Time Interval:", "ms", "Script", "Template", "Browse", "Execute",
                                    "Edit", "Clear Auto Log"}},
        {"debugTab", "DEBUG", {"Register Process", "Read", "DIG_MARGIN"}},
        {"scopeTab", "", {"Y1", "Y2", "Y3", "Y4", "Y5", "Y6", "X", "RUN", "RESET AVG", "START LOGGING"}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.tab);
        open_page(page.tab);
        const std::set<QString> found = texts(true);
        for (const char* text : page.texts)
            EXPECT_TRUE(found.count(QString::fromUtf8(text))) << text;
        if (*page.title != '\0') {
            EXPECT_EQ(name_of(item("sidePageTitle")), page.title);
        }
        EXPECT_EQ(found.count("RESET AVG"), std::string(page.tab) == "scopeTab" ? 1u : 0u);
        open_page(page.tab);
    }
}

// Bound captions answer as they show, at once; the status message also while it is not drawn.
TEST_F(AccessibilityTest, BoundCaptionsFollowTheirState)
{
    open_page("scopeTab");
    const auto has = [this](const char* text) { return texts().count(QString::fromUtf8(text)) == 1; };
    EXPECT_TRUE(has("DBG") && has("OPEN") && has("START") && has("RUN") && has("START LOGGING"));

    state.set_dbg_running(true);
    state.set_connected(true);
    state.set_logging(true);
    state.set_scope_running(true);
    state.set_scope_csv_logging(true);
    EXPECT_TRUE(has("DBG (on)"));
    EXPECT_TRUE(has("CLOSE"));
    EXPECT_TRUE(has("CONNECTED"));
    EXPECT_TRUE(has("STOP"));
    EXPECT_TRUE(has("STOP LOGGING"));
    // ("DBG" stays: it is also the tab's caption.)
    EXPECT_FALSE(has("OPEN") || has("RUN") || has("START LOGGING"));

    // "Connected" is a standing state: the line does not draw it, a reader still gets it.
    state.set_status_text("Connected");
    settle();
    EXPECT_EQ(item("statusText")->property("color").value<QColor>().alpha(), 0);
    EXPECT_EQ(name_of(item("statusText")), "Connected");
    state.set_status_text("Open failed: no such port");
    EXPECT_EQ(name_of(item("statusText")), "Open failed: no such port");
    state.set_autoscroll_text("Auto-scroll: OFF");
    EXPECT_TRUE(has("Auto-scroll: OFF"));
}

// The rows of the lower panel's lists and of the log read as their texts.
TEST_F(AccessibilityTest, RowsReadTheirTexts)
{
    QStringListModel history(QStringList{"AT+GMR", "ATI"});
    state.set_history_rows(&history);
    settle();
    const std::set<QString> found = texts();
    EXPECT_TRUE(found.count("AT+GMR"));
    EXPECT_TRUE(found.count("ATI"));
    state.set_history_rows(nullptr);
    settle();
}

} // namespace
} // namespace kelvo
