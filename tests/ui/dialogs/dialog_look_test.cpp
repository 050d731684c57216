// The two dialogs as they are drawn, in both themes: a few pixels of each rendered image,
// where a face or a field must show its theme colour. The window is rendered by Qt Quick's
// software renderer, which draws the same pixels on the offscreen platform and on a display.
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "app/state/app_state.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {
namespace {

struct Probe {
    const char* what;
    const char* item; // object name of the element the point is relative to
    QPointF at;       // in that element
    const char* day;
    const char* night;
};

struct LookCase {
    const char* name;
    bool settings; // else the WARNING popup
    std::vector<Probe> probes;
};

class DialogLook : public ::testing::TestWithParam<LookCase> {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    DialogLook() { AppState::set_qml_instance(&state); }

    QImage render(bool day)
    {
        state.set_day_theme(day);
        window = create_window(engine,
                               "import QtQuick\nimport QtQuick.Window\nimport Kelvo.Ui\n"
                               "Window { width: 640; height: 400; visible: true; color: \"#808080\"\n"
                               "DialogLayer { anchors.fill: parent } }",
                               QUrl(QStringLiteral("file:///dialog_look_test.qml")));
        if (window == nullptr || !QTest::qWaitForWindowExposed(window.get()))
            return {};
        if (GetParam().settings)
            state.set_settings_open_counter(state.settings_open_counter() + 1);
        else
            state.set_close_confirm_counter(state.close_confirm_counter() + 1);
        QTest::qWait(50);
        return window->grabWindow();
    }

    QColor pixel(const QImage& image, const Probe& p)
    {
        const QQuickItem* item = child_in(window.get(), p.item);
        const QPoint at = (item->mapToScene(p.at) * image.devicePixelRatio()).toPoint();
        return image.pixelColor(at);
    }

    AppState state;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

TEST_P(DialogLook, ShowsTheThemeColours)
{
    for (bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        const QImage image = render(day);
        ASSERT_FALSE(image.isNull());
        EXPECT_NE(image.pixelColor(0, 0), QColor(Qt::black)); // something was drawn at all
        for (const Probe& p : GetParam().probes)
            EXPECT_EQ(pixel(image, p).name().toStdString(), QColor(day ? p.day : p.night).name().toStdString())
                << p.what;
        window.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLook,
    ::testing::Values(
        LookCase{"settings",
                 true,
                 {{"card face left of the labels", "settingsCard", {6, 60}, "#D5D8DC", "#3E4146"},
                  {"card border", "settingsCard", {0, 60}, "#9AA0A7", "#1C1D20"},
                  {"row count field face, right of its text", "rowCountField", {140, 12}, "#F4F9F5", "#0E1A12"},
                  {"log size field face", "logSizeField", {120, 12}, "#F4F9F5", "#0E1A12"},
                  {"check box face beside the tick", "checkFace", {11, 11}, "#F4F9F5", "#0E1A12"},
                  {"window around the dialog", "settingsPlace", {5, 5}, "#808080", "#808080"}}},
        LookCase{"warning",
                 false,
                 {{"panel face", "warningPanel", {6, 30}, "#D5D8DC", "#3E4146"},
                  {"panel border", "warningPanel", {0, 30}, "#9AA0A7", "#1C1D20"},
                  {"OK border", "okButton", {0, 12}, "#008000", "#3FBF78"},
                  {"Cancel border", "cancelButton", {0, 12}, "#9AA0A7", "#1C1D20"}}}),
    [](const ::testing::TestParamInfo<LookCase>& c) { return std::string(c.param.name); });

} // namespace
} // namespace kelvo
