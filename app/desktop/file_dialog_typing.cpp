#include "app/desktop/file_dialog_typing.hpp"

#include <QAbstractItemModel>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QSignalBlocker>
#include <QTimer>
#include <QtGui/qpa/qplatformdialoghelper.h>
#include <QtQml/qqml.h>
#include <QtQuick/private/qquicklistview_p.h>
#include <QtQuickDialogs2QuickImpl/private/qquickfiledialogimpl_p.h>
#include <QtQuickDialogs2QuickImpl/private/qquickfolderbreadcrumbbar_p.h>
#include <QtQuickDialogs2QuickImpl/private/qquickplatformfiledialog_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickdialogbuttonbox_p.h>
#include <QtQuickTemplates2/private/qquicktextfield_p.h>

#include <utility>

namespace kelvo {

QString typed_path(const QString& typed, const QString& folder)
{
    if (QDir::isAbsolutePath(typed))
        return QDir::cleanPath(typed);
    if (typed == u'~' || typed.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(QDir::homePath() + typed.mid(1));
    return QDir::cleanPath(folder + u'/' + typed);
}

namespace {

const QString fitted_name = QStringLiteral("kelvoFileDialogTyping");
const QString kept_row_name = QStringLiteral("kelvoFileDialogSelectedRow");

bool is_enter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// A save dialog's file need not exist; an open dialog's must.
bool saves(const QQuickFileDialogImpl* dialog)
{
    return dialog->options() && dialog->options()->fileMode() == QFileDialogOptions::AnyFile;
}

// Watches the two fields of one dialog, whose child it is.
class FileDialogTyping : public QObject {
public:
    FileDialogTyping(QQuickFileDialogImpl* dialog, QQuickFileDialogImplAttached* parts,
                     std::function<void(const QString&)> report)
        : QObject(dialog), dialog_(dialog), parts_(parts), report_(std::move(report))
    {
        setObjectName(fitted_name);
        if (QQuickTextField* name = parts->fileNameTextField()) {
            // Qt's own reading of the name, as URL text, makes way for ours.
            QObject::disconnect(name, &QQuickTextInput::editingFinished, parts, nullptr);
            connect(name, &QQuickTextInput::editingFinished, this, &FileDialogTyping::take_name);
            name->installEventFilter(this);
        }
        if (QQuickFolderBreadcrumbBar* bar = parts->breadcrumbBar(); bar != nullptr && bar->textField() != nullptr)
            bar->textField()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!is_enter(event))
            return false;
        if (watched == parts_->fileNameTextField()) {
            take_name();
            QQuickDialogButtonBox* buttons = parts_->buttonBox();
            QQuickAbstractButton* accept =
                buttons != nullptr ? buttons->standardButton(QPlatformDialogHelper::Open) : nullptr;
            // As a click would: the button box hears the button's signal and lets the dialog
            // act on it.
            if (accept != nullptr && accept->isEnabled())
                Q_EMIT accept->clicked();
            return true;
        }
        take_path(static_cast<QQuickTextField*>(watched));
        // Qt's own handling goes on, with a path it takes.
        return false;
    }

private:
    QString folder() const { return dialog_->currentFolder().toLocalFile(); }

    void take_name()
    {
        QQuickTextField* field = parts_->fileNameTextField();
        const QString typed = field->text();
        dialog_->setSelectedFile(QUrl::fromLocalFile(typed_path(typed, folder())));
        // The field follows the selected file's name, which is only the last part of a path.
        field->setText(typed);
    }

    // Makes the path in `field` one that Qt's own handling takes: absolute.
    void take_path(QQuickTextField* field)
    {
        const QString typed = field->text();
        if (typed.isEmpty())
            return;
        const QString path = typed_path(typed, folder());
        field->setText(path);
        if (!saves(dialog_) && !QFileInfo::exists(path) && report_)
            report_(QStringLiteral("File does not exist: %1").arg(path));
    }

    QQuickFileDialogImpl* dialog_;
    QQuickFileDialogImplAttached* parts_;
    std::function<void(const QString&)> report_;
};

// Keeps the list's highlighted row on the dialog's selected file, the one its accept button
// answers. The row drifts from that file in three ways:
// - the folder's model takes a listing that rebuilds its rows (another folder, the late
//   listing as the dialog first opens, a file come or gone): the list moves its row to the top,
//   or keeps it at the same place while another file comes to stand there;
// - a listing as long as the one before (a file renamed) rewrites the rows in place, under a
//   row that does not move;
// - Qt's dialog places the row itself as it opens and again the next time the list lays out
//   its rows, by its own reckoning of the folder, which is off when the name filter hides
//   files or when folders are not listed first.
// So the row is put back after each listing the model takes and each time the dialog opens,
// with the list's rows laid out first. Qt's dialog places the row only while the list lays
// out its rows, from within the list's signals of a new count or current row; with that done
// before the row is put back, those signals need no watching. A row the user moves to is the
// selected file already.
class SelectedRow : public QObject {
public:
    SelectedRow(QQuickFileDialogImpl* dialog, QQuickListView* list) : QObject(dialog), dialog_(dialog), list_(list)
    {
        setObjectName(kept_row_name);
        // Once the events at hand are through, however many changes asked for it: the model
        // and the list are done with a change by then.
        soon_.setSingleShot(true);
        soon_.setInterval(0);
        connect(&soon_, &QTimer::timeout, this, &SelectedRow::follow);
        // The folder model takes a listing as a reset (most often for another folder), as all
        // its rows removed and the new ones inserted (another number of files, or the rows
        // sorted again, which it does now and then for another folder too), or as its rows
        // rewritten in place (as many files as before).
        if (auto* rows = qobject_cast<QAbstractItemModel*>(list->model().value<QObject*>())) {
            connect(rows, &QAbstractItemModel::modelReset, &soon_, qOverload<>(&QTimer::start));
            connect(rows, &QAbstractItemModel::rowsInserted, &soon_, qOverload<>(&QTimer::start));
            connect(rows, &QAbstractItemModel::dataChanged, &soon_, qOverload<>(&QTimer::start));
        }
    }

    // The dialog has just opened (again): Qt's dialog has placed the row by now.
    void opened() { soon_.start(); }

private:
    void follow()
    {
        if (list_.isNull() || !dialog_->isVisible() || dialog_->selectedFile().isEmpty())
            return;
        // A change the list has not laid out yet (a minimised window lays out nothing), and Qt's
        // placing of the row that comes with it, would move the row after it was put back.
        list_->forceLayout();
        auto* rows = list_->model().value<QObject*>();
        int row = -1;
        // The list's rows are those of a folder model, which finds a file's row (-1 for a
        // file of another folder, as while a new folder is still being listed).
        if (rows == nullptr ||
            !QMetaObject::invokeMethod(rows, "indexOf", Q_RETURN_ARG(int, row), Q_ARG(QUrl, dialog_->selectedFile())))
            return;
        if (row < 0 || row == list_->currentIndex())
            return;
        // As Qt's dialog sets the row itself: the row's delegate is not to be taken as a choice
        // of the user's.
        const QSignalBlocker quiet(list_.data());
        list_->setCurrentIndex(row);
        list_->positionViewAtIndex(row, QQuickItemView::Contain);
    }

    QQuickFileDialogImpl* dialog_;
    QPointer<QQuickListView> list_;
    QTimer soon_;
};

} // namespace

void fit_file_dialog(QObject* dialog, std::function<void(const QString&)> report)
{
    if (dialog == nullptr)
        return;
    for (QQuickPlatformFileDialog* shown : dialog->findChildren<QQuickPlatformFileDialog*>()) {
        QQuickFileDialogImpl* impl = shown->dialog();
        if (impl == nullptr)
            continue;
        auto* parts =
            qobject_cast<QQuickFileDialogImplAttached*>(qmlAttachedPropertiesObject<QQuickFileDialogImpl>(impl, false));
        if (parts == nullptr)
            continue;
        if (impl->findChild<QObject*>(fitted_name, Qt::FindDirectChildrenOnly) == nullptr)
            new FileDialogTyping(impl, parts, report);
        if (QQuickListView* list = parts->fileDialogListView(); list != nullptr) {
            auto* row = static_cast<SelectedRow*>(impl->findChild<QObject*>(kept_row_name, Qt::FindDirectChildrenOnly));
            if (row == nullptr)
                row = new SelectedRow(impl, list);
            row->opened();
        }
        QQuickTextField* name = parts->fileNameTextField();
        if (name == nullptr)
            continue;
        // Qt sets the name field only when the selected file changes, so a name typed as a
        // path would stay in it when the dialog opens again on that same file.
        if (!impl->selectedFile().isEmpty())
            name->setText(impl->selectedFile().fileName());
        // A save dialog takes what is typed at once as the file's name, over the one proposed.
        if (saves(impl)) {
            name->forceActiveFocus(Qt::PopupFocusReason);
            name->selectAll();
        }
    }
}

} // namespace kelvo
