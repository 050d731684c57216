#include "app/log_view/log_view.hpp"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace kelvo {
namespace {

LogRow row(std::string text, std::uint8_t channel = 0)
{
    std::string prefix;
    if (const ChannelDescriptor* d = channel_descriptor(0, channel); d && d->kind == ChannelKind::Text)
        prefix = std::string(d->prefix);
    return LogRow{prefix, "12:00:00.000", std::move(text), channel};
}

std::vector<LogRow> rows(int from, int to, std::uint8_t channel = 0)
{
    std::vector<LogRow> out;
    for (int i = from; i < to; ++i)
        out.push_back(row("r" + std::to_string(i), channel));
    return out;
}

QStringList shown(const LogModel& model)
{
    QStringList out;
    for (std::size_t i = 0; i < model.size(); ++i)
        out << model.at(i).text;
    return out;
}

class LogViewTest : public ::testing::Test {
protected:
    LogViewTest()
        : tester(view.model(), QAbstractItemModelTester::FailureReportingMode::Fatal),
          tag_tester(view.tag_model(), QAbstractItemModelTester::FailureReportingMode::Fatal)
    {
        view.tag_filter_for_chip(0);
    }
    LogView view;
    QAbstractItemModelTester tester;
    QAbstractItemModelTester tag_tester;
};

// The view sizes a row's selection band by the characters the copy would hold: the time,
// two blanks, the prefix and the text, a character outside the BMP counting once.
TEST_F(LogViewTest, RowsReportTheirCharacterCount)
{
    view.take_rows({row("a\U0001F600b", 1), LogRow{"", "", "plain", 0}}, 0, 1100);
    const int role = view.model()->roleNames().key("char_count");
    EXPECT_EQ(view.model()->index(0).data(role).toInt(), 12 + 2 + 8 + 3);
    EXPECT_EQ(view.model()->index(1).data(role).toInt(), 5);
}

// A row is drawn as its three texts from the columns where each begins, cut to the columns
// in view. A row wholly in view takes its texts as they are (shared, not cut): both must be
// what the cut of the whole text gives, for rows with and without time and prefix, with a
// tab, control characters and a character outside the BMP.
TEST_F(LogViewTest, RowsAreDrawnAsTheirTextsFromTheColumnsWhereEachBegins)
{
    const LogModel& model = *view.model();
    view.take_rows({row("a\U0001F600b\tc\x01\x7f", 1), LogRow{"", "", "plain", 0}, LogRow{"", "", "", 0}}, 0, 1100);
    const int char_count = model.roleNames().key("char_count");
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const LogLine& line = model.at(static_cast<std::size_t>(r));
        const auto whole = model.drawn_row(static_cast<std::size_t>(r), 0, 1 << 20);
        const int prefix_start = line.time.isEmpty() ? 0 : model.columns(line.time) + 2;
        const int text_start = prefix_start + model.columns(line.prefix);
        EXPECT_EQ(whole[0].column, 0);
        EXPECT_EQ(whole[1].column, prefix_start);
        EXPECT_EQ(whole[2].column, text_start);
        EXPECT_EQ(text_start + model.columns(line.text), model.index(r).data(char_count).toInt());
        EXPECT_EQ(whole[0].text, model.visible_part(line.time, 0, 1 << 20));
        EXPECT_EQ(whole[1].text, model.visible_part(line.prefix, 0, 1 << 20));
        EXPECT_EQ(whole[2].text, model.visible_part(line.text, 0, 1 << 20));
    }
    const auto first = model.drawn_row(0, 0, 1 << 20);
    EXPECT_EQ(first[2].text, QString::fromUtf16(u"a\U0001F600b c\uFFFD\uFFFD"));
    EXPECT_EQ(first[2].column, 14 + 8);

    // Columns 11 to 24 in view: the time's last column, the whole prefix from where it
    // begins, the line's first three characters.
    const auto cut = model.drawn_row(0, 11, 25);
    EXPECT_EQ(cut[0].column, 11);
    EXPECT_EQ(cut[0].text, QStringLiteral("0"));
    EXPECT_EQ(cut[1].column, 14);
    EXPECT_EQ(cut[1].text, QStringLiteral("[Core0] "));
    EXPECT_EQ(cut[2].column, 22);
    EXPECT_EQ(cut[2].text, QString::fromUtf16(u"a\U0001F600b"));
    // Scrolled past the time and prefix: only the line's columns in view.
    const auto right = model.drawn_row(0, 24, 40);
    EXPECT_TRUE(right[0].text.isEmpty());
    EXPECT_TRUE(right[1].text.isEmpty());
    EXPECT_EQ(right[2].column, 24);
    EXPECT_EQ(right[2].text, QString::fromUtf16(u"b c\uFFFD\uFFFD"));
}

// The view draws a row a slice at a time. Slices count characters as the selection does;
// a tab takes one column and any other control character shows as U+FFFD, so that no
// character moves the ones after it off their column.
TEST_F(LogViewTest, RowsGiveTheColumnsInViewAndTheWidestRow)
{
    const LogModel& model = *view.model();
    const QString text = QString::fromUtf16(u"a\U0001F600b\tc\u0001\u007f\u0085");
    EXPECT_EQ(model.columns(text), 8);
    struct Case {
        int from, to;
        const char16_t* shown;
    };
    for (const Case& c : {Case{1, 5, u"\U0001F600b c"}, Case{4, 99, u"c\uFFFD\uFFFD\uFFFD"},
                          Case{-5, 2, u"a\U0001F600"}, Case{3, 3, u""}, Case{9, 12, u""}})
        EXPECT_EQ(model.visible_part(text, c.from, c.to), QString::fromUtf16(c.shown)) << c.from << ".." << c.to;
    // A letter and its accent are one character, one column.
    const QString accented = QString::fromUtf16(u"cafe\u0301 XYZ");
    EXPECT_EQ(model.columns(accented), 8);
    EXPECT_EQ(model.visible_part(accented, 3, 6), QString::fromUtf16(u"e\u0301 X"));

    // A 64 KiB read without a line feed: only what is asked for comes back.
    const std::string flood(65536, 'x');
    view.take_rows({row("short"), LogRow{"", "", flood, 0}, row("mid " + std::string(40, 'y'))}, 0, 1100);
    EXPECT_EQ(model.visible_part(model.at(1).text, 65500, 65600).size(), 36);
    EXPECT_EQ(model.widest_row(0, 2), 65536);
    EXPECT_EQ(model.widest_row(2, 99), 12 + 2 + 44);
    EXPECT_EQ(model.widest_row(-4, 0), 12 + 2 + 5);
    EXPECT_EQ(model.widest_row(2, 1), 0);
    EXPECT_EQ(model.widest_row(5, 9), 0);

    EXPECT_TRUE(model.holds(0, "12:00:00.000", "", "short", 0));
    EXPECT_FALSE(model.holds(0, "12:00:00.000", "", "short", 1));
    EXPECT_FALSE(model.holds(0, "12:00:00.001", "", "short", 0));
    // Past the end a row holds an empty line.
    EXPECT_TRUE(model.holds(3, "", "", "", 0));
    EXPECT_FALSE(model.holds(3, "", "", "short", 0));
}

TEST_F(LogViewTest, TagFilterHidesAndRestoresRowsInOrder)
{
    view.take_rows({row("a", 1), row("b", 0), row("c", 2), row("d", 1)}, 0, 1100);
    view.toggle_tag(0); // Core0
    EXPECT_EQ(shown(*view.model()), (QStringList{"b", "c"}));
    // Rows of a hidden channel keep arriving into the ring.
    view.take_rows({row("e", 1), row("f", 4)}, 0, 1100);
    EXPECT_EQ(shown(*view.model()), (QStringList{"b", "c", "f"}));
    view.toggle_tag(0);
    EXPECT_EQ(shown(*view.model()), (QStringList{"a", "b", "c", "d", "e", "f"}));
    EXPECT_TRUE(view.tag_model()->entries()[0].enabled);
}

// The last tag of a chip's list hides its channel's rows as the first does, whether the list
// holds two tags or three and whichever channel the last one stands for.
TEST_F(LogViewTest, TheLastTagOfAChipHidesItsChannel)
{
    const struct {
        ChipId chip;
        int tag;
        const char* name;
        const char* shown; // of rows c1, c2 and c4 on channels 1, 2 and 4
    } cases[] = {
        {0, 2, "Core2", "c1 c2"},
        {4, 1, "VN0", "c1 c4"}, // channel 4 is the Generic Core2's here, never hidden
        {12, 2, "VN0", "c1 c2"},
    };
    const auto shown_text = [&] { return shown(*view.model()).join(' ').toStdString(); };
    for (const auto& c : cases) {
        SCOPED_TRACE("chip " + std::to_string(c.chip));
        view.clear();
        view.set_chip(c.chip);
        view.tag_filter_for_chip(c.chip);
        ASSERT_EQ(view.tag_model()->rowCount(), c.tag + 1);
        view.take_rows({row("c1", 1), row("c2", 2), row("c4", 4)}, 0, 1100);
        view.toggle_tag(c.tag);
        const TagFilterEntry& entry = view.tag_model()->entries()[static_cast<std::size_t>(c.tag)];
        EXPECT_EQ(entry.name, c.name);
        EXPECT_FALSE(entry.enabled);
        EXPECT_EQ(shown_text(), c.shown);
        view.toggle_tag(c.tag);
        EXPECT_EQ(shown_text(), "c1 c2 c4");
    }
}

TEST_F(LogViewTest, TagFilterListFollowsTheChipsOwnTextChannels)
{
    view.tag_filter_for_chip(12);
    ASSERT_EQ(view.tag_model()->rowCount(), 3);
    EXPECT_EQ(view.tag_model()->entries()[0].name, "VN4NP");
    EXPECT_EQ(view.tag_model()->entries()[2].name, "VN0");
    view.tag_filter_for_chip(2); // routes like Generic but has no text rows of its own
    EXPECT_EQ(view.tag_model()->rowCount(), 0);
    view.toggle_tag(0); // out of range: nothing hidden
    view.set_chip(2);
    view.take_rows({row("x", 1)}, 0, 1100);
    EXPECT_EQ(view.model()->size(), 1U);
}

TEST_F(LogViewTest, ToggleSendsOneResetAndTheRowChange)
{
    view.take_rows(rows(0, 5, 1), 0, 1100);
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(view.tag_model(), &QAbstractItemModel::dataChanged);
    view.toggle_tag(0);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view.model()->size(), 0U);
}

TEST_F(LogViewTest, FollowingViewTakes8000ATickAndKeepsTheNewestRows)
{
    view.take_rows(rows(0, 20000), 0, 1100);
    EXPECT_EQ(view.backlog().rows.size(), 12000U);
    view.take_rows({}, 0, 1100);
    view.take_rows({}, 0, 1100);
    EXPECT_TRUE(view.backlog().rows.empty());
    ASSERT_EQ(view.model()->size(), 1100U);
    EXPECT_EQ(view.model()->at(0).text, "r18900");
    EXPECT_EQ(view.model()->at(1099).text, "r19999");
    EXPECT_EQ(view.ring().size(), 1100U);
}

TEST_F(LogViewTest, NotificationsTellOnlyWhatChanged)
{
    QSignalSpy inserted(view.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(view.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(view.model(), &QAbstractItemModel::modelReset);
    view.take_rows(rows(0, 3), 0, 3);
    EXPECT_EQ(inserted.count(), 1);
    view.take_rows(rows(3, 5), 0, 3); // count stays 3: row changes, no reset
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    view.take_rows(rows(5, 6), 0, 2); // limit lowered: count changes with a trim
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(shown(*view.model()), (QStringList{"r4", "r5"}));
}

TEST_F(LogViewTest, RowLimitIsClampedTo1And50000)
{
    view.take_rows(rows(0, 3), 0, 0);
    EXPECT_EQ(view.model()->size(), 1U);
    view.take_rows(rows(3, 5), 0, -7);
    EXPECT_EQ(view.model()->size(), 1U);
}

TEST_F(LogViewTest, PausedAndFullThenResumedGivesOneMarkerWithTheWholeCount)
{
    view.take_rows(rows(0, 3), 0, 3);
    view.backlog().autoscroll = false; // paused
    view.take_rows(rows(3, 10), 5, 3); // full: nothing taken, the marker waits
    EXPECT_EQ(view.model()->size(), 3U);
    EXPECT_EQ(view.autoscroll_status_text(), "Auto-scroll: paused, 12 new lines (click to show)");
    view.backlog().autoscroll = true;
    EXPECT_TRUE(view.take_rows({}, 2, 100));
    ASSERT_EQ(view.model()->size(), 11U);
    EXPECT_EQ(view.model()->at(3).text, "----- 7 lines not shown: display backlog full (file log unaffected) -----");
    EXPECT_EQ(view.model()->at(3).prefix, "");
    EXPECT_EQ(view.model()->at(4).text, "r3");
}

// In a paused view the marker of lines not shown takes one row of the row limit, as a line
// would: the rows the user is reading are not pushed out to make room for it.
TEST_F(LogViewTest, PausedViewCountsTheMarkerAgainstTheRowLimit)
{
    view.take_rows(rows(0, 1), 0, 3);
    view.backlog().autoscroll = false; // paused
    view.take_rows(rows(1, 5), 5, 3);
    EXPECT_EQ(shown(*view.model()),
              (QStringList{"r0", "----- 5 lines not shown: display backlog full (file log unaffected) -----", "r1"}));
    EXPECT_EQ(view.backlog().rows.size(), 3U);
}

TEST_F(LogViewTest, PausedViewFillsOnlyItsRoomAndHiddenRowsStillFlow)
{
    view.toggle_tag(1); // hide Core1
    view.backlog().autoscroll = false;
    view.take_rows({row("v1", 1), row("h1", 2), row("v2", 1), row("h2", 2), row("v3", 1)}, 0, 2);
    EXPECT_EQ(shown(*view.model()), (QStringList{"v1", "v2"}));
    EXPECT_EQ(view.ring().size(), 4U); // h2 went in with the room it does not need
    EXPECT_EQ(view.backlog().rows.size(), 1U);
    EXPECT_EQ(view.autoscroll_status_text(), "Auto-scroll: paused, 1 new line (click to show)");
}

TEST_F(LogViewTest, BacklogStopsAt100000AndCountsTheRest)
{
    view.take_rows(rows(0, 1), 0, 1);
    view.backlog().selection_hold = true;
    view.take_rows(rows(1, 100001), 0, 1);
    view.take_rows(rows(100001, 100011), 0, 1);
    EXPECT_EQ(view.backlog().rows.size(), 100000U);
    EXPECT_EQ(view.backlog().not_shown, 10U);
}

TEST_F(LogViewTest, AutoscrollTexts)
{
    EXPECT_EQ(view.autoscroll_status_text(), "Auto-scroll: ON");
    view.backlog().paused_by_user = true;
    view.backlog().autoscroll = false;
    EXPECT_EQ(view.autoscroll_status_text(), "Auto-scroll: paused (click to resume)");
}

TEST_F(LogViewTest, ClearEmptiesEverythingAndResumes)
{
    view.take_rows(rows(0, 5), 0, 3);
    view.backlog().autoscroll = false;
    view.backlog().paused_by_user = true;
    view.take_rows(rows(5, 9), 4, 3);
    view.anchor() = {1, 2};
    view.clear();
    EXPECT_EQ(view.model()->size(), 0U);
    EXPECT_TRUE(view.ring().empty());
    EXPECT_TRUE(view.backlog().rows.empty());
    EXPECT_EQ(view.backlog().not_shown, 0U);
    EXPECT_EQ(view.autoscroll_status_text(), "Auto-scroll: ON");
    EXPECT_EQ(view.anchor().row, -1);
    view.take_rows(rows(9, 10), 0, 3);
    EXPECT_EQ(shown(*view.model()), (QStringList{"r9"}));
}

TEST_F(LogViewTest, TrimShiftsTheAnchor)
{
    view.take_rows(rows(0, 5), 0, 5);
    view.anchor() = {3, 1};
    view.take_rows(rows(5, 7), 0, 5);
    EXPECT_EQ(view.anchor().row, 1);
    view.take_rows(rows(7, 9), 0, 5);
    EXPECT_EQ(view.anchor().row, -1);
    EXPECT_EQ(view.anchor().column, 0);
}

} // namespace
} // namespace kelvo
