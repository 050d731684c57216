// The command field and the HISTORY panel, against a recorded send channel and a desktop that
// answers the file dialogs.
#include "app/command/command_feature.hpp"

#include <QAbstractItemModelTester>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/controller/controller.hpp"
#include "core/history/history_file.hpp"
#include "tests/app/support/fake_desktop.hpp"
#include "tests/support/file_size_limit.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

// Each test gets a fresh temporary directory, state and feature; the context records each SendLine
// text into sent and each SendRaw byte into raw_bytes, and answers the sending check from gate.
class CommandFeatureTest : public ::testing::Test {
protected:
    CommandFeatureTest()
    {
        entry.install_handlers();
        // Fatal mode stops the test at the first change that breaks Qt's model rules, so every
        // step below also checks both models' signals.
        rows_tester.emplace(state.history_rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        flags_tester.emplace(state.history_selection(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    void type_and_send(const QString& text)
    {
        state.set_command_text(text);
        state.send_command();
    }

    QStringList rows() const
    {
        QStringList out;
        for (int i = 0; i < state.history_rows()->rowCount(); ++i)
            out << state.history_rows()->index(i, 0).data().toString();
        return out;
    }

    // One character per HISTORY row, x for a set selection flag and a dot otherwise: ".x.." is the
    // second of four rows selected.
    QString flags() const
    {
        QString out;
        QAbstractItemModel* m = state.history_selection();
        for (int i = 0; i < m->rowCount(); ++i)
            out += m->index(i, 0).data(BoolListModel::ValueRole).toBool() ? 'x' : '.';
        return out;
    }

    std::string file_text(const std::string& name) const
    {
        std::ifstream in(dir.file(name), std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }

    QString path(const std::string& name) const { return QString::fromStdString(dir.file(name).string()); }

    TempDir dir;
    AppState state;
    FakeDesktop desktop;
    ControllerEnvironment env;
    bool gate = true;
    std::vector<std::string> sent;
    std::vector<std::uint8_t> raw_bytes;
    // The last four providers give fixed values (chip 0, tick 0, an empty string, nothing done)
    // that these tests do not vary.
    ControllerContext context{state,
                              desktop,
                              env,
                              [this](SerialCommand c) {
                                  if (auto* line = std::get_if<command::SendLine>(&c))
                                      sent.push_back(line->text);
                                  if (auto* raw = std::get_if<command::SendRaw>(&c))
                                      raw_bytes.insert(raw_bytes.end(), raw->bytes.begin(), raw->bytes.end());
                              },
                              [this] { return gate; },
                              [] { return ChipId{0}; },
                              [] { return std::uint64_t{0}; },
                              [] { return QString(); },
                              [] {}};
    CommandFeature entry{context};
    // Optionals, so that the testers are built in the constructor body once install_handlers has
    // run.
    std::optional<QAbstractItemModelTester> rows_tester, flags_tester;
};

TEST_F(CommandFeatureTest, EnterSendsAsTypedAndRecordsNonEmptyLines)
{
    // The line goes out with its blanks, the field empties and the row keeps the blanks too.
    type_and_send("  AT+VER  ");
    EXPECT_EQ(sent, (std::vector<std::string>{"  AT+VER  "}));
    EXPECT_EQ(state.command_text(), "");
    EXPECT_EQ(rows(), QStringList{"  AT+VER  "});

    type_and_send(""); // the board gets CR LF alone; nothing is recorded
    EXPECT_EQ(sent, (std::vector<std::string>{"  AT+VER  ", ""}));
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(entry.recall().entries().size(), 1U);

    // With the gate closed the send is refused before anything is recorded or cleared.
    gate = false; // refused: nothing sent or recorded, the text stays
    type_and_send("reset");
    EXPECT_EQ(sent.size(), 2U);
    EXPECT_EQ(state.command_text(), "reset");
    EXPECT_EQ(rows().size(), 1);
}

// Ctrl+C and Esc send the board's interrupt and escape bytes when sending is allowed, and
// leave the typed text alone.
TEST_F(CommandFeatureTest, CtrlCAndEscSendTheirBytesPastTheGate)
{
    state.set_command_text("typed");
    state.send_ctrl_c();
    state.send_escape();
    EXPECT_EQ(raw_bytes, (std::vector<std::uint8_t>{0x03, 0x1B}));
    gate = false;
    state.send_ctrl_c();
    state.send_escape();
    EXPECT_EQ(raw_bytes.size(), 2U);
    EXPECT_EQ(state.command_text(), "typed");
    EXPECT_TRUE(sent.empty());
}

TEST_F(CommandFeatureTest, RepeatsAndManySends)
{
    // The second "a" moves the existing row to the end instead of adding one (rows b, a), while
    // the recall list keeps all three sends.
    for (const char* c : {"a", "b", "a"})
        type_and_send(c);
    EXPECT_EQ(rows(), (QStringList{"b", "a"}));
    state.history_navigate(true);
    state.history_navigate(true);
    state.history_navigate(true);
    EXPECT_EQ(state.command_text(), "a"); // recall a, b, a: the oldest
    state.history_navigate(false);
    EXPECT_EQ(state.command_text(), "b");

    // 2 distinct rows plus 25 new ones give 27 rows; the recall list caps at 20, so of its 3 + 25
    // = 28 sends the 8 oldest go and cmd5 comes first.
    for (int i = 0; i < 25; ++i)
        type_and_send(QStringLiteral("cmd%1").arg(i));
    EXPECT_EQ(rows().size(), 27);
    EXPECT_EQ(entry.recall().entries().size(), 20U);
    EXPECT_EQ(entry.recall().entries().front(), "cmd5");
}

TEST_F(CommandFeatureTest, UpAndDownInTheField)
{
    state.set_command_text("typed");
    // With an empty recall list Up leaves the typed text alone.
    state.history_navigate(true); // nothing sent yet
    EXPECT_EQ(state.command_text(), "typed");
    type_and_send("one");
    type_and_send("two");
    state.set_command_text("half typed");
    state.history_navigate(false); // Down right after a send does nothing
    EXPECT_EQ(state.command_text(), "half typed");
    state.history_navigate(true);
    EXPECT_EQ(state.command_text(), "two");
    // Deleting from the HISTORY list leaves the recall list alone.
    state.history_clear_clicked();
    state.history_navigate(true);
    EXPECT_EQ(state.command_text(), "one");
}

TEST_F(CommandFeatureTest, SelectionFillsTheFieldAndTheHighlight)
{
    for (const char* c : {"a", "b", "c", "d"})
        type_and_send(c);
    state.history_select(1, false, false);
    EXPECT_EQ(flags(), ".x..");
    EXPECT_EQ(state.command_text(), "b");
    // A third argument of true selects the range from the last pick, rows 1 to 3; a second
    // argument of true toggles a single row.
    state.history_select(3, false, true);
    EXPECT_EQ(flags(), ".xxx");
    state.history_select(0, true, false);
    EXPECT_EQ(flags(), "xxxx");
    EXPECT_EQ(state.command_text(), "a");
    state.history_select(0, true, false);
    state.history_select(1, true, false);
    state.history_select(2, true, false);
    state.history_select(3, true, false);
    EXPECT_EQ(flags(), "....");
    EXPECT_EQ(state.command_text(), "d"); // nothing selected: the field keeps its text

    state.history_select(2, false, false);
    state.history_select(9, false, false); // outside: no change, the models are refreshed
    EXPECT_EQ(flags(), "..x.");

    // Rows 0 and 2 ("a" and "c") are selected together, so the delete removes both and clears all
    // flags.
    state.history_select(0, true, false);
    state.history_delete_clicked();
    EXPECT_EQ(rows(), (QStringList{"b", "d"}));
    EXPECT_EQ(flags(), "..");
}

TEST_F(CommandFeatureTest, ModelsAreWrittenOnlyWhereTheyDiffer)
{
    for (const char* c : {"a", "b", "c"})
        type_and_send(c);
    QSignalSpy resets(state.history_rows(), &QAbstractItemModel::modelReset);
    QSignalSpy changed(state.history_selection(), &QAbstractItemModel::dataChanged);
    // Each call changes one flag and no row text, so the flags model reports two changes and the
    // rows model is never reset.
    state.history_select(1, false, false);
    state.history_select(2, true, false);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(changed.count(), 2);
    // A model installed by someone else is replaced by the controller's own.
    QStringListModel other;
    state.set_history_rows(&other);
    entry.sync_history_models();
    EXPECT_NE(state.history_rows(), &other);
    EXPECT_EQ(rows(), (QStringList{"a", "b", "c"}));
}

TEST_F(CommandFeatureTest, DoubleClickResendsOrFillsTheField)
{
    for (const char* c : {"a", "b", "c"})
        type_and_send(c);
    state.history_select(0, false, false);
    // A resend with the gate open sends the row, moves it to the end as a send does, clears the
    // selection and empties the field.
    state.history_resend(0);
    EXPECT_EQ(sent, (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_EQ(rows(), (QStringList{"b", "c", "a"}));
    EXPECT_EQ(flags(), "...");
    EXPECT_EQ(state.command_text(), "");

    gate = false;
    // With the gate closed the row's text ("c", row 1 of b, c, a) only fills the field; rows 3 and
    // -1 lie outside and change nothing.
    state.history_resend(1);
    EXPECT_EQ(sent.size(), 4U);
    EXPECT_EQ(state.command_text(), "c");
    state.history_resend(3);
    state.history_resend(-1);
    EXPECT_EQ(state.command_text(), "c");
}

TEST_F(CommandFeatureTest, SaveThenLoadRoundTrips)
{
    for (const char* c : {"AT+VER", "  spaced  ", "\xE2\x82\xAC"})
        type_and_send(QString::fromUtf8(c));
    desktop.next_path = path("saved.txt");
    state.history_save();
    EXPECT_EQ(desktop.filters_seen, QStringList{"txt files (*.txt)"});
    // The proposed name is CmdLog_, four digits, an underscore, six digits and .txt.
    EXPECT_TRUE(QRegularExpression("^CmdLog_\\d{4}_\\d{6}\\.txt$").match(desktop.proposed_name_seen).hasMatch())
        << desktop.proposed_name_seen.toStdString();
    // Each entry is written as typed, blanks and UTF-8 bytes kept, and ends in CR LF.
    EXPECT_EQ(file_text("saved.txt"), "AT+VER\r\n  spaced  \r\n\xE2\x82\xAC\r\n");
    EXPECT_EQ(state.status_text(), "History saved to " + path("saved.txt"));

    state.history_select(0, false, false);
    desktop.next_path = path("saved.txt");
    // A load appends to the rows already there, keeps row 0 selected and leaves the new rows
    // unselected; the load dialog also offers all files.
    state.history_load();
    EXPECT_EQ(desktop.filters_seen, (QStringList{"txt files (*.txt)", "All files (*)"}));
    EXPECT_EQ(rows(), (QStringList{"AT+VER", "  spaced  ", QString::fromUtf8("\xE2\x82\xAC"), "AT+VER", "  spaced  ",
                                   QString::fromUtf8("\xE2\x82\xAC")}));
    EXPECT_EQ(flags(), "x.....");
    EXPECT_EQ(state.status_text(), "Loaded 3 command(s) from " + path("saved.txt"));
}

// A save that runs into a full disk leaves the file it was to replace as it was, and no
// half-written file beside it.
TEST_F(CommandFeatureTest, AFailedSaveLeavesTheOldFileWhole)
{
    const std::string old(1000, 'o');
    std::ofstream(dir.file("h.txt"), std::ios::binary) << old;
    // 200 prefixes of 11 bytes make 2,200, the numbers 10×1 + 90×2 + 100×3 = 490 bytes and the
    // line ends 400, 3,090 bytes, more than the 1,500 allowed.
    for (int i = 0; i < 200; ++i) // 3,090 bytes to save
        type_and_send(QStringLiteral("AT+COMMAND=%1").arg(i));
    {
        const FileSizeLimit full(1500);
        ASSERT_TRUE(full.ok());
        desktop.next_path = path("h.txt");
        state.history_save();
    }
    EXPECT_EQ(state.status_text(), "History save failed: File too large");
    EXPECT_EQ(file_text("h.txt"), old);
    // Only h.txt is left in the directory, so the save left no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// A history is typed text of modest size: a file larger than any history is refused with its
// reason and the history stays as it was.
TEST_F(CommandFeatureTest, AFileLargerThanAnyHistoryIsRefused)
{
    type_and_send("kept");
    // 8 + 1014 + 2 = 1,024 bytes, so max_history_file_bytes / 1024 such lines make a file exactly
    // at the limit, and the extra "\n" puts larger.txt one byte over.
    const std::string line = "AT+LONG=" + std::string(1014, 'x') + "\r\n"; // 1 KiB a line
    std::string largest;
    for (std::size_t i = 0; i < max_history_file_bytes / 1024; ++i)
        largest += line;
    std::ofstream(dir.file("largest.txt"), std::ios::binary) << largest;
    std::ofstream(dir.file("larger.txt"), std::ios::binary) << largest << "\n";
    desktop.next_path = path("larger.txt");
    state.history_load();
    EXPECT_EQ(state.status_text(), "History load failed: file larger than 1 MiB");
    EXPECT_EQ(rows(), QStringList{"kept"});

    desktop.next_path = path("largest.txt");
    state.history_load();
    // A file of exactly the limit is taken: 1,024 lines of 1 KiB.
    EXPECT_EQ(state.status_text(), "Loaded 1024 command(s) from " + path("largest.txt"));
}

// A history saved by another tool in another encoding is still a history: each byte that is
// not UTF-8 shows as U+FFFD and every line is loaded.
TEST_F(CommandFeatureTest, BytesThatAreNotUtf8LoadAsReplacementCharacters)
{
    type_and_send("kept");
    // The literal is split because a hex escape takes every hex digit after it: "\xFFbyte" would
    // read the "b" into the escape.
    std::ofstream(dir.file("latin1.txt"), std::ios::binary) << "ver\r\nbad\xFF"
                                                               "byte\r\n\xE9t\xE9\n";
    desktop.next_path = path("latin1.txt");
    state.history_load();
    // The lone LF also ends a line, so three lines load, each stray byte one U+FFFD.
    EXPECT_EQ(state.status_text(), "Loaded 3 command(s) from " + path("latin1.txt"));
    EXPECT_EQ(rows(), (QStringList{"kept", "ver", QStringLiteral("bad\uFFFDbyte"), QStringLiteral("\uFFFDt\uFFFD")}));
}

TEST_F(CommandFeatureTest, LoadsThatWouldOverfillTheListAreRefused)
{
    // Each load fits the file limit, but loading one again and again must not grow the list
    // until every send rebuilds a list no one could have typed.
    type_and_send("kept");
    std::string many;
    // Three fifths of the limit: one load fits, a second would pass the limit and is refused
    // whole, so the row count stays as it was.
    for (std::size_t i = 0; i < max_history_entries * 3 / 5; ++i)
        many += "c\r\n";
    std::ofstream(dir.file("many.txt"), std::ios::binary) << many;
    desktop.next_path = path("many.txt");
    state.history_load();
    const qsizetype loaded = rows().size();
    // Loaded lines are added even when they repeat, unlike sends, which move a repeated row.
    EXPECT_EQ(static_cast<std::size_t>(loaded), 1 + max_history_entries * 3 / 5);
    state.history_load();
    EXPECT_EQ(
        state.status_text(),
        QStringLiteral("History load failed: the list would hold more than %1 commands").arg(max_history_entries));
    EXPECT_EQ(rows().size(), loaded);

    // A load that fills the list exactly is taken; one command more is not.
    std::string rest;
    // Lines from the current count up to max_history_entries, so this load ends exactly at the
    // limit.
    for (auto i = static_cast<std::size_t>(loaded); i < max_history_entries; ++i)
        rest += "r\r\n";
    std::ofstream(dir.file("rest.txt"), std::ios::binary) << rest;
    std::ofstream(dir.file("one.txt"), std::ios::binary) << "one\r\n";
    // Clearing the status lets the next check see only what this load wrote.
    state.set_status_text({});
    desktop.next_path = path("rest.txt");
    state.history_load();
    EXPECT_FALSE(state.status_text().startsWith("History load failed")) << state.status_text().toStdString();
    EXPECT_EQ(static_cast<std::size_t>(rows().size()), max_history_entries);
    desktop.next_path = path("one.txt");
    state.history_load();
    EXPECT_TRUE(state.status_text().startsWith("History load failed")) << state.status_text().toStdString();
    EXPECT_EQ(static_cast<std::size_t>(rows().size()), max_history_entries);
}

TEST_F(CommandFeatureTest, LoadsTheMixedLineEndsExample)
{
    // The empty line between CR LFs is skipped, a lone LF ends a line and the CR before the final
    // CR LF does not stay in "  spaced  ".
    std::ofstream(dir.file("mixed.txt"), std::ios::binary) << "ver\r\n\r\nreset\n  spaced  \r\r\n";
    desktop.next_path = path("mixed.txt");
    state.history_load();
    EXPECT_EQ(rows(), (QStringList{"ver", "reset", "  spaced  "}));
    EXPECT_EQ(state.status_text(), "Loaded 3 command(s) from " + path("mixed.txt"));
    // Loaded lines go to HISTORY only; the Up and Down recall list stays empty.
    EXPECT_TRUE(entry.recall().entries().empty());
}

TEST_F(CommandFeatureTest, FileErrorsAndCancelsChangeNothing)
{
    type_and_send("kept");
    state.set_status_text("before");
    // With no path the dialogs count as cancelled: both open, yet neither the status nor the rows
    // change.
    desktop.next_path.reset();
    state.history_save();
    state.history_load();
    EXPECT_EQ(state.status_text(), "before");
    EXPECT_EQ(desktop.dialogs, 2);

    desktop.next_path = path("missing.txt");
    state.history_load();
    EXPECT_EQ(state.status_text(), "History load failed: No such file or directory");
    EXPECT_EQ(rows(), QStringList{"kept"});

    // The missing directory makes the save fail with the system's message, as the missing file
    // does for the load.
    desktop.next_path = path("no/dir/h.txt");
    state.history_save();
    EXPECT_EQ(state.status_text(), "History save failed: No such file or directory");

    state.history_clear_clicked(); // an empty history saves as an empty file
    desktop.next_path = path("empty.txt");
    state.history_save();
    EXPECT_EQ(state.status_text(), "History saved to " + path("empty.txt"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("empty.txt")));
    EXPECT_EQ(file_text("empty.txt"), "");
}

} // namespace
} // namespace kelvo
