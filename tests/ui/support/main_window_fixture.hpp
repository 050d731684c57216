#pragma once
// The real main window, headless, for tests of what a user sees in it: loaded from the
// program's QML with its own AppState and desktop bridge (no controller, so the test sets
// AppState itself and installs the handlers it wants to watch), at a chosen size, drawn by the
// software renderer so that a grabbed frame has the same pixels everywhere.

#include <QAccessible>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>

#include "app/desktop/qml_desktop.hpp"
#include "app/state/app_state.hpp"
#include "tests/ui/support/qml_window.hpp"

namespace kelvo {

class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    MainWindowFixture()
    {
        AppState::set_qml_instance(&state);
        QmlDesktop::set_qml_instance(&desktop);
    }

    // Loads the window, shows it at `width` × `height` and waits until it is on screen.
    // Call from the test (after setting AppState up as the test needs it).
    void show_window(int width = 1200, int height = 760)
    {
        window = load_window(engine, QUrl(QStringLiteral("qrc:/Kelvo/Ui/main_window/MainWindow.qml")));
        show_loaded(width, height);
    }

    // Shows the window just loaded at `width` × `height` and waits until it is on screen.
    void show_loaded(int width, int height)
    {
        ASSERT_NE(window, nullptr);
        resize(width, height);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    void resize(int width, int height)
    {
        window->resize(width, height);
        ASSERT_TRUE(eventually([&] { return window->width() == width; }, 2000))
            << "still " << testing::PrintToString(window->width());
        settle();
    }

    // Lets bindings, layouts and deferred deletions run.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The first item named `name` drawn in the window (popups included once they are open:
    // they draw in the window's overlay); the test fails, naming it, when there is none.
    QQuickItem* item(QAnyStringView name) const { return item_in(window->contentItem(), name); }
    // The same for an element that may rightly be absent (a closed popup, a page not built):
    // nullptr then.
    QQuickItem* maybe_item(QAnyStringView name) const { return find_item(window->contentItem(), name); }

    // `target`'s rectangle in window coordinates.
    static QRectF window_rect(const QQuickItem* target)
    {
        return target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
    }

    // One frame as the user sees it.
    QImage grab() const { return window->grabWindow(); }

    void set_day(bool day)
    {
        state.set_day_theme(day);
        settle();
    }

    void click(const QQuickItem* target) { click_centre(window, target); }

    // What a screen reader gets for `target`: its role and name.
    static QAccessible::Role role_of(QQuickItem* target)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(target);
        return a == nullptr ? QAccessible::NoRole : a->role();
    }
    static QString name_of(QQuickItem* target)
    {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(target);
        return a == nullptr ? QString() : a->text(QAccessible::Name);
    }

    AppState state;
    QmlDesktop desktop;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
};

} // namespace kelvo
