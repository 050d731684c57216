// The end of a run with the real window and controller against the board stand-in: whatever
// popup is open when the event loop returns, the worker ends first, the popup closes while its
// window still stands, and the window goes with every timer it runs.
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/qml_desktop.hpp"
#include "app/controller/controller.hpp"
#include "app/main/program_end.hpp"
#include "tests/app/support/controller_harness.hpp"
#include "tests/app/support/fake_desktop.hpp"
#include "tests/support/fake_board.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/ui/support/qml_window.hpp"
#include "tests/ui/support/board_controller.hpp"

namespace kelvo {
namespace {

bool inherits(const QObject& object, const char* class_name)
{
    for (const QMetaObject* m = object.metaObject(); m != nullptr; m = m->superClass())
        if (std::strcmp(m->className(), class_name) == 0)
            return true;
    return false;
}

QList<QPointer<QObject>> children_of_class(QObject& root, const char* class_name)
{
    QList<QPointer<QObject>> found;
    for (QObject* child : root.findChildren<QObject*>())
        if (inherits(*child, class_name))
            found << child;
    return found;
}

class TeardownTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        AppState::set_qml_instance(&state);
        QmlDesktop::set_qml_instance(&desktop);
        engine = std::make_unique<QQmlApplicationEngine>();
        window = load_window(*engine, QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_NO_FATAL_FAILURE(start_on_board(state, dialogs, dir.path(), board.path(), *window, controller));
        settle();
        click(item("openButton"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.connected(); }, 5000));
    }
    void TearDown() override
    {
        if (controller && engine)
            end_run(*controller, engine);
    }

    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    QQuickItem* item(const char* name) const { return item_in(window->contentItem(), name); }
    void click(const QQuickItem* target) const { click_centre(window, target); }
    QList<QPointer<QObject>> open_popups() const
    {
        QList<QPointer<QObject>> open;
        for (const QPointer<QObject>& popup : children_of_class(*window, "QQuickPopup"))
            if (popup->property("opened").toBool())
                open << popup;
        return open;
    }

    TempDir dir;
    FakeBoard board;
    AppState state;
    QmlDesktop desktop;
    FakeDesktop dialogs;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
};

// How a user left one popup open.
struct OpenPopup {
    const char* what;
    std::function<void(TeardownTest&)> open;
};

class TeardownWithPopupTest : public TeardownTest, public ::testing::WithParamInterface<OpenPopup> {};

TEST_P(TeardownWithPopupTest, ClosesAfterTheWorkerEndsAndBeforeTheWindowGoes)
{
    GetParam().open(*this);
    settle();
    const QList<QPointer<QObject>> popups = open_popups();
    ASSERT_EQ(popups.size(), 1);
    const QList<QPointer<QObject>> timers = children_of_class(*window, "QQmlTimer");
    ASSERT_FALSE(timers.isEmpty());

    // What the popup finds when it goes: it was closed by its own close, the worker had
    // already been stopped, and the window was not yet being taken down.
    QSignalSpy closed(popups.first(), SIGNAL(closed()));
    bool gone = false;
    QObject::connect(popups.first(), &QObject::destroyed, [&] {
        gone = true;
        EXPECT_EQ(closed.count(), 1);
        EXPECT_NE(engine, nullptr);
        EXPECT_FALSE(controller->polling());
    });

    EXPECT_TRUE(end_run(*controller, engine));
    EXPECT_TRUE(gone);
    EXPECT_EQ(engine, nullptr);
    // The window took every timer it ran with it; the poll timer is stopped.
    for (const QPointer<QObject>& timer : timers)
        EXPECT_TRUE(timer.isNull());
    EXPECT_FALSE(controller->polling());
    settle();
}

const OpenPopup popups_left_open[] = {
    {"EditMenu", [](TeardownTest& t) { t.click(t.item("editMenuButton")); }},
    {"ChipList", [](TeardownTest& t) { t.click(t.item("chipFrame")); }},
    {"EncodingList", [](TeardownTest& t) { t.click(t.item("encodingField")); }},
    {"LogMenu",
     [](TeardownTest& t) {
         const QPoint at = scene_centre(t.item("logList"));
         QTest::mousePress(t.window, Qt::RightButton, Qt::NoModifier, at);
         QTest::mouseRelease(t.window, Qt::RightButton, Qt::NoModifier, at);
     }},
    {"GlobalSettings", [](TeardownTest& t) { t.state.set_settings_open_counter(1); }},
    {"Warning",
     [](TeardownTest& t) {
         t.state.set_scope_running(true);
         t.state.close_clicked();
     }},
};

std::string popup_name(const ::testing::TestParamInfo<OpenPopup>& param) { return param.param.what; }

INSTANTIATE_TEST_SUITE_P(AtExit, TeardownWithPopupTest, ::testing::ValuesIn(popups_left_open), popup_name);

// Focus in the command field and no popup: the window goes without one to close.
TEST_F(TeardownTest, EndsWithTheFocusInAnInput)
{
    click(item("cmdField"));
    settle();
    EXPECT_TRUE(open_popups().isEmpty());
    EXPECT_TRUE(end_run(*controller, engine));
    EXPECT_EQ(engine, nullptr);
    EXPECT_FALSE(controller->polling());
}

} // namespace
} // namespace kelvo
