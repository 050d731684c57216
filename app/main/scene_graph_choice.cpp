#include "app/main/scene_graph_choice.hpp"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QtGlobal>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <string>

namespace kelvo {
namespace {

// Creating a first OpenGL context takes a few hundred milliseconds at worst; a driver that
// hangs must not hold up the window for long.
constexpr int answer_wait_ms = 3000;

} // namespace

bool is_software_gl_renderer(std::string_view renderer)
{
    // Mesa's llvmpipe and softpipe, its classic "Software Rasterizer" (swrast), and the
    // software fallback of Windows builds of Mesa and of other drivers.
    static constexpr std::array<std::string_view, 5> names{"llvmpipe", "softpipe", "software rasterizer", "swrast",
                                                           "gdi generic"};
    std::string lower(renderer);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (std::string_view name : names)
        if (lower.find(name) != std::string::npos)
            return true;
    return false;
}

bool scene_graph_chosen_by_user()
{
    for (const char* name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return false;
}

bool opengl_draws_on_cpu()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!surface.isValid() || !context.create() || !context.makeCurrent(&surface))
        return true; // without a working OpenGL, Qt Quick's default cannot draw at all
    const auto* text = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const bool software = text == nullptr || is_software_gl_renderer(text);
    context.doneCurrent();
    return software;
}

SceneGraphChoice SceneGraphChoice::start(int argc, char** argv)
{
    SceneGraphChoice choice;
    if (scene_graph_chosen_by_user())
        return choice;
    choice.asked_ = true;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return choice; // no answer: apply() picks the renderer that always works
    const pid_t child = ::fork();
    if (child == 0) {
        // The child: its own connection to the window system, one question, one byte back.
        ::close(fds[0]);
        // The program reports what it has to say itself; the same warnings twice would
        // only confuse.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        std::optional<QGuiApplication> app;
        if (QGuiApplication::instance() == nullptr)
            app.emplace(argc, argv);
        const char answer = opengl_draws_on_cpu() ? 'S' : 'G';
        (void)!::write(fds[1], &answer, 1);
        ::_exit(0); // no clean-up: nothing of it is needed, and the parent's state is not ours
    }
    ::close(fds[1]);
    if (child < 0) {
        ::close(fds[0]);
        return choice;
    }
    choice.child_ = child;
    choice.answer_fd_ = fds[0];
    return choice;
}

SceneGraphChoice::Outcome SceneGraphChoice::apply()
{
    if (!asked_)
        return Outcome::UserChoice;
    char answer = 0;
    if (answer_fd_ >= 0) {
        pollfd pfd{answer_fd_, POLLIN, 0};
        int ready = 0;
        do {
            ready = ::poll(&pfd, 1, answer_wait_ms);
        } while (ready < 0 && errno == EINTR);
        if (ready > 0 && ::read(answer_fd_, &answer, 1) != 1)
            answer = 0;
        ::close(answer_fd_);
        answer_fd_ = -1;
    }
    if (child_ > 0) {
        if (answer == 0)
            ::kill(child_, SIGKILL); // stuck in the driver: give up on it
        int status = 0;
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
    }
    if (answer == 'G')
        return Outcome::OpenGL;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return answer == 'S' ? Outcome::Software : Outcome::NoAnswer;
}

} // namespace kelvo
