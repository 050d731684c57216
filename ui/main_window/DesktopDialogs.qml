import QtQuick
import QtQuick.Dialogs
import Kelvo

// The file dialogs and the yes-or-no question that the controller asks for through the
// desktop bridge; every answer, a cancel included, goes back to it. A dialog that cannot be
// shown (Qt's own dialogs not installed) is answered as cancelled, and the status line says so.
Item {
    id: dialogs

    function show_dialog(dialog: var, request: int) {
        dialog.open()
        if (!dialog.visible)
            Desktop.dialog_failed(request)
        // Qt builds a dialog on its first opening: it takes the light or dark scheme now.
        ColourScheme.apply()
    }

    // Qt's file dialog crashes when its first opening finds that it cannot be built and no
    // file is preselected; one with a file preselected only fails to show. So an open dialog
    // without a preselected file is only opened once such a probe showed that it can be built.
    property int file_dialog_builds: 0 // 1 yes, -1 no, 0 not known yet
    Component {
        id: probeComponent
        FileDialog { fileMode: FileDialog.SaveFile }
    }
    function file_dialog_can_open() {
        if (file_dialog_builds === 0) {
            const probe = probeComponent.createObject(dialogs) as FileDialog
            probe.selectedFile = Desktop.file_in(probe.currentFolder, "probe")
            probe.open()
            file_dialog_builds = probe.visible ? 1 : -1
            probe.close()
            probe.destroy()
        }
        return file_dialog_builds === 1
    }

    FileDialog {
        id: saveDialog
        objectName: "saveDialog"
        property int request: 0
        fileMode: FileDialog.SaveFile
        acceptLabel: "Save"
        onAccepted: Desktop.answer_path(request, selectedFile)
        onRejected: Desktop.answer_path(request, "")
    }
    FileDialog {
        id: openDialog
        objectName: "openDialog"
        property int request: 0
        fileMode: FileDialog.OpenFile
        onAccepted: Desktop.answer_path(request, selectedFile)
        onRejected: Desktop.answer_path(request, "")
    }
    MessageDialog {
        id: questionDialog
        objectName: "questionDialog"
        property int request: 0
        // The button flags live in a helper type that the QML tools do not see.
        // qmllint disable
        buttons: MessageDialog.Yes | MessageDialog.No
        // qmllint enable
        onAccepted: Desktop.answer_yes_no(request, true)
        onRejected: Desktop.answer_yes_no(request, false)
    }
    Connections {
        target: Desktop
        function onQuestionRequested(request: int, title: string, question: string) {
            questionDialog.request = request
            questionDialog.title = title
            questionDialog.text = question
            dialogs.show_dialog(questionDialog, request)
        }
        function onSaveFileRequested(request: int, filters: list<string>, proposedName: string, folder: url) {
            saveDialog.request = request
            saveDialog.nameFilters = filters
            if (String(folder).length > 0)
                saveDialog.currentFolder = folder
            saveDialog.selectedFile = Desktop.file_in(saveDialog.currentFolder, proposedName)
            dialogs.show_dialog(saveDialog, request)
            Desktop.fit_file_dialog(saveDialog)
        }
        function onOpenFileRequested(request: int, filters: list<string>, proposedName: string, folder: url) {
            openDialog.request = request
            openDialog.nameFilters = filters
            if (String(folder).length > 0)
                openDialog.currentFolder = folder
            // The dialog refuses to preselect a file that is not there.
            if (proposedName.length > 0)
                openDialog.selectedFile = Desktop.file_in(openDialog.currentFolder, proposedName)
            if (String(openDialog.selectedFile).length === 0 && !dialogs.file_dialog_can_open()) {
                Desktop.dialog_failed(request)
                return
            }
            dialogs.show_dialog(openDialog, request)
            Desktop.fit_file_dialog(openDialog)
        }
    }
}
