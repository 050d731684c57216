#pragma once
// The real desktop: dialogs are shown by the window (QML), which listens for the requests
// here and answers through `answer_path` / `answer_yes_no`, or `dialog_failed` when the
// dialog could not be shown; the opener runs detached with an argument vector, never
// through a shell. A save onto a file that is there asks before it is answered.

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

#include <functional>
#include <map>

#include "app/desktop/desktop.hpp"

namespace kelvo {

class QmlDesktop : public QObject, public Desktop {
    Q_OBJECT
public:
    using QObject::QObject;

    void save_file(const QStringList& filters, const QString& proposed_name, const QString& folder,
                   PathDone done) override;
    void open_file(const QStringList& filters, const QString& proposed_name, const QString& folder,
                   PathDone done) override;
    void ask_yes_no(const QString& title, const QString& question, std::function<void(bool)> done) override;
    void open_with_desktop(const QString& target) override;
    [[nodiscard]] std::optional<Failure> set_clipboard_text(const QString& text) override;

    // The window's answers: the dialog's selected file, empty when the user cancelled. A file
    // in a folder that is not there is answered as cancelled and said on the failure report.
    // A save dialog's choice of a file that exists is only passed on once the user agreed to
    // replace it; No shows the save dialog again. A folder or anything else that is not a file
    // is passed on without the question, for the writer to refuse.
    Q_INVOKABLE void answer_path(int request, const QUrl& selected);
    Q_INVOKABLE void answer_yes_no(int request, bool yes);
    // The dialog for `request` could not be shown (Qt says why on the program's output): the
    // request is answered as cancelled, then the failure text goes to the failure report.
    Q_INVOKABLE void dialog_failed(int request);
    // The file `name` in `folder`; `folder` itself when the name is empty.
    Q_INVOKABLE QUrl file_in(const QUrl& folder, const QString& name) const;
    // Makes the file dialog `dialog`, once opened, take what the user types into it as the user
    // means it (see `fit_file_dialog`); what it cannot use goes to the failure report.
    Q_INVOKABLE void fit_file_dialog(QObject* dialog);

    // Where dialog_failed puts its text (the status line).
    void set_failure_report(std::function<void(const QString&)> report) { report_ = std::move(report); }

    // Makes `desktop` the QML singleton `Desktop` of module "Kelvo" for engines that first use
    // it afterwards; it stays owned by the caller.
    static void set_qml_instance(QmlDesktop* desktop);

Q_SIGNALS:
    // `folder` is empty when the dialog chooses where it opens.
    void saveFileRequested(int request, const QStringList& filters, const QString& proposedName, const QUrl& folder);
    void openFileRequested(int request, const QStringList& filters, const QString& proposedName, const QUrl& folder);
    void questionRequested(int request, const QString& title, const QString& question);

private:
    void confirm_replace(const QString& path, const QStringList& filters, PathDone done);

    int next_request_ = 1;
    std::map<int, PathDone> paths_;
    std::map<int, QStringList> save_filters_; // the filters of each open save request
    std::map<int, std::function<void(bool)>> questions_;
    std::function<void(const QString&)> report_;
};

// The QML face of the desktop bridge, the singleton `Desktop`: the engine asks `create` for
// the instance instead of building one of its own.
struct QmlDesktopForeign {
    Q_GADGET
    QML_FOREIGN(kelvo::QmlDesktop)
    QML_NAMED_ELEMENT(Desktop)
    QML_SINGLETON
public:
    // The instance given to QmlDesktop::set_qml_instance, or none.
    static QmlDesktop* create(QQmlEngine*, QJSEngine*);
};

} // namespace kelvo
