// The built program started without a window system it can reach: a plain error and exit
// status 1, never an abort inside Qt.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>

namespace kelvo {
namespace {

struct Ended {
    int exit_status = -1;
    bool crashed = true;
    QString errors;
};

Ended start_program(const QProcessEnvironment& environment)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KELVO_TOOL_PATH), {});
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

} // namespace
} // namespace kelvo
