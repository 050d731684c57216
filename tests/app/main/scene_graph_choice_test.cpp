#include "app/main/scene_graph_choice.hpp"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace kelvo {
namespace {

TEST(SceneGraphChoice, RenderersOnTheCpuAreToldApart)
{
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"SVGA3D; build: RELEASE; LLVM;", false}, // a virtual GPU drawn by the host's
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_software_gl_renderer(c.renderer), c.software) << c.renderer;
}

// Qt's own variables are the user's way to pick a scene graph: with one of them set the
// program asks nothing and leaves Qt's choice alone, whatever OpenGL there is.
TEST(SceneGraphChoice, AUserChoiceThroughQtsVariablesStands)
{
    char name0[] = "kelvo-tool";
    char* argv[] = {name0, nullptr};
    for (const char* name : {"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QSG_RHI_BACKEND"}) {
        qputenv(name, "opengl");
        EXPECT_TRUE(scene_graph_chosen_by_user()) << name;
        EXPECT_EQ(SceneGraphChoice::start(1, argv).apply(), SceneGraphChoice::Outcome::UserChoice) << name;
        EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QString()) << name;
        qunsetenv(name);
    }
    EXPECT_FALSE(scene_graph_chosen_by_user());
    // Headless there is no OpenGL to draw with: the child process says so, and the software
    // renderer, the one that works, is chosen.
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        EXPECT_TRUE(opengl_draws_on_cpu());
        EXPECT_EQ(SceneGraphChoice::start(1, argv).apply(), SceneGraphChoice::Outcome::Software);
        EXPECT_EQ(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
    }
}

} // namespace
} // namespace kelvo
