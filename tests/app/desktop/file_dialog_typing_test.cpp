// What a path typed into the file dialog names: the text character for character, never URL
// text, from the folder shown unless it says otherwise.
#include "app/desktop/file_dialog_typing.hpp"

#include <QDir>
#include <gtest/gtest.h>

#include <vector>

namespace kelvo {
namespace {

TEST(TypedPath, NamesWhatTheUserTyped)
{
    const QString folder = QStringLiteral("/data/logs");
    const QString home = QDir::homePath();
    struct Case {
        QString typed, path;
    };
    const std::vector<Case> cases{
        {"run.txt", "/data/logs/run.txt"},
        {"100%.txt", "/data/logs/100%.txt"},
        {"a%20b%2Fc.txt", "/data/logs/a%20b%2Fc.txt"}, // escapes stay as typed
        {"#1.txt", "/data/logs/#1.txt"},
        {"a?b#c.txt", "/data/logs/a?b#c.txt"},
        {" my log .txt", "/data/logs/ my log .txt"}, // blanks, leading ones too
        {"Grüße 日本.txt", "/data/logs/Grüße 日本.txt"},
        {"file:///tmp/x.txt", "/data/logs/file:/tmp/x.txt"}, // a name that looks like a URL
        {"sub/run.txt", "/data/logs/sub/run.txt"},
        {"./run.txt", "/data/logs/run.txt"},
        {"../run.txt", "/data/run.txt"},
        {"sub/../../x/run.txt", "/data/x/run.txt"},
        {".", "/data/logs"},
        {"/tmp/run.txt", "/tmp/run.txt"},
        {"/tmp//a/./b/../run.txt", "/tmp/a/run.txt"},
        {"~", home},
        {"~/run.txt", home + "/run.txt"},
        {"~/../run.txt", QDir::cleanPath(home + "/../run.txt")},
        {"~user/run.txt", "/data/logs/~user/run.txt"}, // only "~" alone or "~/" means home
        {"~run.txt", "/data/logs/~run.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typed_path(c.typed, folder), c.path) << c.typed.toStdString();
}

TEST(TypedPath, AFolderWithATrailingSlashGivesOneSlash)
{
    EXPECT_EQ(typed_path(QStringLiteral("run.txt"), QStringLiteral("/data/logs/")), "/data/logs/run.txt");
    EXPECT_EQ(typed_path(QStringLiteral("run.txt"), QStringLiteral("/")), "/run.txt");
}

} // namespace
} // namespace kelvo
