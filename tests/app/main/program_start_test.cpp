// The built program started without a window system it can reach: a plain error and exit
// status 1, never an abort inside Qt. Sent SIGTERM while it starts: it ends in order once it
// runs, as a closed window ends it.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/settings/settings_file.hpp"
#include "tests/support/file_contents.hpp"
#include "tests/support/temp_dir.hpp"

namespace kelvo {
namespace {

struct Ended {
    int exit_status = -1;
    bool crashed = true;
    QString errors;
};

Ended start_program(const QProcessEnvironment& environment, const QString& path = QStringLiteral(KELVO_TOOL_PATH))
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(path, {});
    Ended run;
    // Only a guard against a program that does not end: it must end on its own at once.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exit_status = program.exitCode();
    run.crashed = program.exitStatus() == QProcess::CrashExit;
    run.errors = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

TEST(ProgramStart, NoWindowSystemIsAPlainErrorAndExitStatusOne)
{
    // A display number with no server behind it.
    const QString unreachable = QStringLiteral(":9917");
    if (std::filesystem::exists("/tmp/.X11-unix/X9917"))
        GTEST_SKIP() << "display :9917 is in use here";

    QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        bare.remove(QString::fromLatin1(name));
    QProcessEnvironment dead_display = bare;
    dead_display.insert(QStringLiteral("DISPLAY"), unreachable);

    struct Case {
        const char* name;
        QProcessEnvironment environment;
        const char* reason;
    };
    const Case cases[] = {
        {"no display named", bare, "(neither DISPLAY nor WAYLAND_DISPLAY is set)"},
        {"a display that cannot be reached", dead_display, "(the display cannot be reached)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ended run = start_program(c.environment);
        EXPECT_FALSE(run.crashed) << run.errors.toStdString();
        EXPECT_EQ(run.exit_status, 1);
        EXPECT_TRUE(run.errors.endsWith(
            QStringLiteral("Error: no window system to show the window on %1\n").arg(QLatin1String(c.reason))))
            << run.errors.toStdString();
    }
}

// The handlers are in place from the top of main: a SIGTERM that comes while the application
// object is built, before the window loads, is kept and ends the program once its event loop
// runs, with the settings saved and exit status 0, not by the signal's default action.
TEST(ProgramStart, SigtermDuringTheStartUpEndsTheProgramInOrder)
{
    // The program keeps its settings beside itself: here a link to it in a folder of the
    // test's own, or a copy where no link can be made.
    TempDir dir;
    const std::filesystem::path program = dir.file("kelvo-tool");
    std::error_code linked;
    std::filesystem::create_hard_link(KELVO_TOOL_PATH, program, linked);
    if (linked)
        std::filesystem::copy_file(KELVO_TOOL_PATH, program);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SIGNAL_AT_START_PATH));
    // The address sanitizer wants its runtime loaded first; the library ahead of it is
    // harmless to it.
    QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    if (!sanitizer.isEmpty())
        sanitizer += QLatin1Char(':');
    environment.insert(QStringLiteral("ASAN_OPTIONS"), sanitizer + QStringLiteral("verify_asan_link_order=0"));

    const Ended run = start_program(environment, QString::fromStdString(program.string()));
    EXPECT_FALSE(run.crashed) << "exit " << run.exit_status << ": " << run.errors.toStdString();
    EXPECT_EQ(run.exit_status, 0) << run.errors.toStdString();
    EXPECT_TRUE(parse_settings(read_file(dir.file("Setting.json"))).has_value());
    for (const std::string& name : file_names(dir.path()))
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

} // namespace
} // namespace kelvo
