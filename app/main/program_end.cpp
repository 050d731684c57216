#include "app/main/program_end.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>

#include <cstring>

#include "app/controller/controller.hpp"
#include "app/text/qt_text.hpp"

namespace kelvo {
namespace {

// Whether `object` is a Qt Quick popup (menus, lists and dialogs all are). The popup type has
// no public header, so it is recognised by its class name along the inheritance chain.
bool is_popup(const QObject& object)
{
    for (const QMetaObject* m = object.metaObject(); m != nullptr; m = m->superClass())
        if (std::strcmp(m->className(), "QQuickPopup") == 0)
            return true;
    return false;
}

} // namespace

int close_open_popups(QObject& root)
{
    // Collected first: a close may destroy popups, and with them children of the tree walked.
    QList<QPointer<QObject>> open;
    for (QObject* child : root.findChildren<QObject*>())
        if (is_popup(*child) && child->property("opened").toBool())
            open << child;
    for (const QPointer<QObject>& popup : open)
        if (popup)
            QMetaObject::invokeMethod(popup, "close", Qt::DirectConnection);
    // The popups that destroy themselves on closing go now, while their window still stands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return static_cast<int>(open.size());
}

bool end_run(Controller& controller, std::unique_ptr<QQmlApplicationEngine>& engine)
{
    const bool ended = controller.shut_down();
    if (engine) {
        for (QObject* root : engine->rootObjects())
            if (root != nullptr)
                close_open_popups(*root);
        engine.reset();
    }
    return ended;
}

int run_to_end(Controller& controller, std::unique_ptr<QQmlApplicationEngine>& engine,
               OrFailure<std::unique_ptr<EndOnSignal>> on_signal)
{
    if (const auto* failed = std::get_if<Failure>(&on_signal))
        controller.context().status.show_failure(
            QStringLiteral("SIGTERM, SIGINT and SIGHUP end the program at once, without saving: %1")
                .arg(qs(failed->text)));
    else
        std::get<std::unique_ptr<EndOnSignal>>(on_signal)->listen([&controller] { controller.close_without_asking(); });
    const int result = QGuiApplication::exec();
    end_run(controller, engine);
    return result;
}

} // namespace kelvo
