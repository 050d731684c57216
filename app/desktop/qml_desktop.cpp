#include "app/desktop/qml_desktop.hpp"

#include "app/desktop/file_dialog_typing.hpp"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>
#include <QQmlEngine>

namespace kelvo {

namespace {

QUrl folder_url(const QString& folder) { return folder.isEmpty() ? QUrl() : QUrl::fromLocalFile(folder); }

} // namespace

void QmlDesktop::save_file(const QStringList& filters, const QString& proposed_name, const QString& folder,
                           PathDone done)
{
    const int request = next_request_++;
    paths_.emplace(request, std::move(done));
    save_filters_.emplace(request, filters);
    Q_EMIT saveFileRequested(request, filters, proposed_name, folder_url(folder));
}

void QmlDesktop::open_file(const QStringList& filters, const QString& proposed_name, const QString& folder,
                           PathDone done)
{
    const int request = next_request_++;
    paths_.emplace(request, std::move(done));
    Q_EMIT openFileRequested(request, filters, proposed_name, folder_url(folder));
}

void QmlDesktop::ask_yes_no(const QString& title, const QString& question, std::function<void(bool)> done)
{
    const int request = next_request_++;
    questions_.emplace(request, std::move(done));
    Q_EMIT questionRequested(request, title, question);
}

void QmlDesktop::answer_path(int request, const QUrl& selected)
{
    auto it = paths_.find(request);
    if (it == paths_.end())
        return;
    PathDone done = std::move(it->second);
    paths_.erase(it);
    std::optional<QStringList> save_filters;
    if (auto save = save_filters_.find(request); save != save_filters_.end()) {
        save_filters = std::move(save->second);
        save_filters_.erase(save);
    }
    if (selected.isEmpty())
        return done(std::nullopt);
    const QString path = QDir::cleanPath(selected.toLocalFile());
    const QFileInfo file(path);
    // Nothing is made on the way: a folder that is not there ends the choice here. The reason
    // leads, so that a status line too short for a long path still shows it.
    if (!file.dir().exists()) {
        done(std::nullopt);
        if (report_)
            report_(QStringLiteral("Folder does not exist: %1").arg(file.absolutePath()));
        return;
    }
    // Qt's own save dialog replaces a file without a word: the question is asked here. Only
    // for a file: a folder or a device there is never replaced, and the writer refuses it
    // at once with its own text.
    if (save_filters && file.isFile())
        return confirm_replace(path, *save_filters, std::move(done));
    done(path);
}

void QmlDesktop::confirm_replace(const QString& path, const QStringList& filters, PathDone done)
{
    const QFileInfo file(path);
    ask_yes_no(QStringLiteral("Replace File"),
               // The whole path: the file may lie in another folder than the one shown.
               QStringLiteral("%1 already exists. Do you want to replace it?").arg(path),
               [this, path, filters, file, done = std::move(done)](bool yes) mutable {
                   if (yes)
                       return done(path);
                   // Back to the dialog, on the name that was chosen; nothing is touched.
                   save_file(filters, file.fileName(), file.absolutePath(), std::move(done));
               });
}

void QmlDesktop::answer_yes_no(int request, bool yes)
{
    auto it = questions_.find(request);
    if (it == questions_.end())
        return;
    auto done = std::move(it->second);
    questions_.erase(it);
    done(yes);
}

void QmlDesktop::dialog_failed(int request)
{
    QString text;
    if (paths_.count(request) != 0) {
        answer_path(request, {});
        text = QStringLiteral("Can't show the file dialog; the program's output says why");
    } else if (questions_.count(request) != 0) {
        answer_yes_no(request, false);
        text = QStringLiteral("Can't show the question dialog; the program's output says why");
    } else {
        return;
    }
    if (report_)
        report_(text);
}

QUrl QmlDesktop::file_in(const QUrl& folder, const QString& name) const
{
    if (name.isEmpty() || !folder.isLocalFile())
        return folder;
    return QUrl::fromLocalFile(QDir(folder.toLocalFile()).filePath(name));
}

void QmlDesktop::fit_file_dialog(QObject* dialog)
{
    kelvo::fit_file_dialog(dialog, [desktop = QPointer<QmlDesktop>(this)](const QString& text) {
        if (desktop && desktop->report_)
            desktop->report_(text);
    });
}

void QmlDesktop::open_with_desktop(const QString& target)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {target});
}

std::optional<Failure> QmlDesktop::set_clipboard_text(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return failure("no clipboard");
    clipboard->setText(text);
    return std::nullopt;
}

namespace {

QPointer<QmlDesktop>& qml_instance()
{
    static QPointer<QmlDesktop> instance;
    return instance;
}

} // namespace

void QmlDesktop::set_qml_instance(QmlDesktop* desktop) { qml_instance() = desktop; }

QmlDesktop* QmlDesktopForeign::create(QQmlEngine*, QJSEngine*)
{
    QmlDesktop* desktop = qml_instance().data();
    if (desktop != nullptr)
        QQmlEngine::setObjectOwnership(desktop, QQmlEngine::CppOwnership);
    return desktop;
}

} // namespace kelvo
