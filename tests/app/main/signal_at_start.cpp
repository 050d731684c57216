// Loaded into the built program ahead of its libraries (LD_PRELOAD) by the start-up test:
// SIGTERM comes while the program builds its application object, before any window exists,
// as a shut-down may come at any moment of a start that takes seconds. Only the program's
// own process gets it, not the child it forks to ask the OpenGL driver.
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

namespace {

const pid_t program = ::getpid();

} // namespace

// QGuiApplication::QGuiApplication(int& argc, char** argv, int flags), by its linker name, so
// that nothing of Qt is needed here.
extern "C" void _ZN15QGuiApplicationC1ERiPPci(void* self, int& argc, char** argv, int flags);

extern "C" void _ZN15QGuiApplicationC1ERiPPci(void* self, int& argc, char** argv, int flags)
{
    using Constructor = void (*)(void*, int&, char**, int);
    static const auto real = reinterpret_cast<Constructor>(::dlsym(RTLD_NEXT, "_ZN15QGuiApplicationC1ERiPPci"));
    if (::getpid() == program)
        ::raise(SIGTERM);
    real(self, argc, argv, flags);
}
