#pragma once
// Which scene graph draws the window. Qt Quick draws through OpenGL unless told otherwise;
// where OpenGL is itself a rasterizer on the CPU (a virtual machine, a remote desktop, a
// machine without a GPU), every frame through it costs several times what Qt Quick's own
// software renderer needs for this window, which draws nothing that needs shaders.

#include <sys/types.h>

#include <string_view>

namespace kelvo {

// Whether `renderer`, an OpenGL implementation's GL_RENDERER text, names a rasterizer that
// runs on the CPU.
bool is_software_gl_renderer(std::string_view renderer);

// Whether the user chose the scene graph through Qt's own variables (QT_QUICK_BACKEND,
// QMLSCENE_DEVICE, QSG_RHI_BACKEND); that choice then stands.
bool scene_graph_chosen_by_user();

// Whether OpenGL, as this process finds it, draws on the CPU or cannot be set up at all.
// Needs the application object; loads the OpenGL driver into the process.
bool opengl_draws_on_cpu();

// The choice made at start-up. The OpenGL driver is asked in a child process, so that its
// libraries and threads (tens of MiB for a software rasterizer) never load into the program
// when they end up unused, and the question runs while the program builds its application
// object.
class SceneGraphChoice {
public:
    // Before the application object exists: asks, unless the user chose.
    static SceneGraphChoice start(int argc, char** argv);

    enum class Outcome {
        UserChoice, // Qt's variables decide
        OpenGL,     // a GPU draws: Qt Quick's default stays
        Software,   // OpenGL draws on the CPU or cannot be set up
        NoAnswer,   // the question failed or hung; the software renderer always works
    };
    // Before the first window: waits for the answer (a few seconds at most) and switches Qt
    // Quick to its software renderer unless the outcome is UserChoice or OpenGL.
    Outcome apply();

private:
    pid_t child_ = -1;
    int answer_fd_ = -1;
    bool asked_ = false;
};

} // namespace kelvo
