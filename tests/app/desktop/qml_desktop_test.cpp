// The desktop bridge without the window: the requests it raises for the window's dialogs, and
// what it makes of the answers the window gives.
#include "app/desktop/qml_desktop.hpp"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

class QmlDesktopTest : public ::testing::Test {
protected:
    QmlDesktopTest()
    {
        desktop.set_failure_report([this](const QString& text) { reports << text; });
    }

    QString path(const char* name) const { return QString::fromStdString(dir.file(name).string()); }
    QUrl url(const char* name) const { return QUrl::fromLocalFile(path(name)); }
    void make_file(const char* name) const { std::ofstream(dir.file(name)) << "x"; }

    // Asks for a file to save (or open) and records every answer.
    int save(const QString& name = QStringLiteral("run.txt"))
    {
        desktop.save_file({"Text (*.txt)"}, name, folder(), [this](std::optional<QString> p) { answers.push_back(p); });
        return saves.takeLast().at(0).toInt();
    }
    int open()
    {
        desktop.open_file({"Text (*.txt)"}, {}, folder(), [this](std::optional<QString> p) { answers.push_back(p); });
        return opens.takeLast().at(0).toInt();
    }
    QString folder() const { return QString::fromStdString(dir.path().string()); }

    TempDir dir;
    QmlDesktop desktop;
    QSignalSpy saves{&desktop, &QmlDesktop::saveFileRequested};
    QSignalSpy opens{&desktop, &QmlDesktop::openFileRequested};
    QSignalSpy questions{&desktop, &QmlDesktop::questionRequested};
    std::vector<std::optional<QString>> answers;
    QStringList reports;
};

TEST_F(QmlDesktopTest, EachRequestIsAnsweredOnceAndOnlyByItsOwnAnswer)
{
    const int first = save();
    const int second = open();
    EXPECT_NE(first, second);
    desktop.answer_path(second, url("b.txt"));
    desktop.answer_path(second, url("again.txt"));           // answered already
    desktop.answer_path(second + first + 100, url("c.txt")); // no such request
    desktop.answer_path(first, {});                          // cancelled
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[0], path("b.txt"));
    EXPECT_EQ(answers[1], std::nullopt);
    EXPECT_TRUE(reports.empty());
}

TEST_F(QmlDesktopTest, RequestsCarryTheirFiltersNameAndFolder)
{
    desktop.save_file({"CSV (*.csv)"}, "scope.csv", folder(), [](std::optional<QString>) {});
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].at(1).toStringList(), QStringList{"CSV (*.csv)"});
    EXPECT_EQ(saves[0].at(2).toString(), "scope.csv");
    EXPECT_EQ(saves[0].at(3).toUrl(), QUrl::fromLocalFile(folder()));
    // No folder: the dialog chooses where it opens.
    desktop.open_file({}, {}, {}, [](std::optional<QString>) {});
    ASSERT_EQ(opens.size(), 1);
    EXPECT_TRUE(opens[0].at(3).toUrl().isEmpty());
}

TEST_F(QmlDesktopTest, SavingOntoAFileThatIsThereAsksFirst)
{
    make_file("run.txt");
    const int request = save();
    desktop.answer_path(request, url("run.txt"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(questions[0].at(1).toString(), "Replace File");
    EXPECT_EQ(questions[0].at(2).toString(), path("run.txt") + " already exists. Do you want to replace it?");

    // No: the save dialog again, on the name chosen, in its folder; still nothing answered.
    desktop.answer_yes_no(questions[0].at(0).toInt(), false);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].at(1).toStringList(), QStringList{"Text (*.txt)"});
    EXPECT_EQ(saves[0].at(2).toString(), "run.txt");
    EXPECT_EQ(saves[0].at(3).toUrl(), QUrl::fromLocalFile(folder()));
    EXPECT_TRUE(answers.empty());

    // Yes on the second try answers the path.
    desktop.answer_path(saves[0].at(0).toInt(), url("run.txt"));
    ASSERT_EQ(questions.size(), 2);
    desktop.answer_yes_no(questions[1].at(0).toInt(), true);
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], path("run.txt"));
}

// Only a save onto a file asks: a new name, a folder (for the writer to refuse) and any file
// opened are passed on at once.
TEST_F(QmlDesktopTest, NothingElseAsks)
{
    make_file("there.txt");
    QDir(folder()).mkdir("sub");
    desktop.answer_path(save(), url("new.txt"));
    desktop.answer_path(save(), url("sub"));
    desktop.answer_path(open(), url("there.txt"));
    EXPECT_EQ(questions.size(), 0);
    ASSERT_EQ(answers.size(), 3U);
    EXPECT_EQ(answers[0], path("new.txt"));
    EXPECT_EQ(answers[1], path("sub"));
    EXPECT_EQ(answers[2], path("there.txt"));
}

TEST_F(QmlDesktopTest, TheAnsweredPathIsClean)
{
    QDir(folder()).mkdir("sub");
    desktop.answer_path(open(), QUrl::fromLocalFile(folder() + "/sub/..//./run.txt"));
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], path("run.txt"));
}

// Nothing is made on the way: the choice ends, answered as cancelled, and the report names the
// folder, reason first.
TEST_F(QmlDesktopTest, AFileInAFolderThatIsNotThereIsCancelledAndSaid)
{
    desktop.answer_path(save(), url("gone/run.txt"));
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], std::nullopt);
    EXPECT_EQ(reports, QStringList{"Folder does not exist: " + path("gone")});
    EXPECT_FALSE(QDir(path("gone")).exists());
}

TEST_F(QmlDesktopTest, ADialogThatCannotBeShownIsAnsweredAsCancelledAndSaid)
{
    desktop.dialog_failed(save());
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0], std::nullopt);

    std::optional<bool> yes;
    desktop.ask_yes_no("Title", "Question?", [&](bool answer) { yes = answer; });
    ASSERT_EQ(questions.size(), 1);
    desktop.dialog_failed(questions[0].at(0).toInt());
    EXPECT_EQ(yes, false);

    desktop.dialog_failed(999); // no such request: nothing to say
    EXPECT_EQ(reports, (QStringList{"Can't show the file dialog; the program's output says why",
                                    "Can't show the question dialog; the program's output says why"}));
}

TEST_F(QmlDesktopTest, FileInJoinsALocalFolderAndAName)
{
    const QUrl local = QUrl::fromLocalFile("/data/logs");
    EXPECT_EQ(desktop.file_in(local, "run 1#.txt"), QUrl::fromLocalFile("/data/logs/run 1#.txt"));
    EXPECT_EQ(desktop.file_in(local, {}), local);
    const QUrl remote(QStringLiteral("qrc:/logs"));
    EXPECT_EQ(desktop.file_in(remote, "run.txt"), remote);
}

TEST_F(QmlDesktopTest, ClipboardTakesPlainText)
{
    EXPECT_EQ(desktop.set_clipboard_text("<b>COM3</b>"), std::nullopt);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "<b>COM3</b>");
}

} // namespace
} // namespace kelvo
