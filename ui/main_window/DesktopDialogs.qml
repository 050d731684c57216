import QtQuick
import QtQuick.Dialogs
import Kelvo

// The file dialogs and the yes-or-no question that the controller asks for through the
// desktop bridge; every answer, a cancel included, goes back to it.
Item {
    FileDialog {
        id: saveDialog
        property int request: 0
        fileMode: FileDialog.SaveFile
        onAccepted: Desktop.answer_path(request, String(selectedFile))
        onRejected: Desktop.answer_path(request, "")
    }
    FileDialog {
        id: openDialog
        property int request: 0
        fileMode: FileDialog.OpenFile
        onAccepted: Desktop.answer_path(request, String(selectedFile))
        onRejected: Desktop.answer_path(request, "")
    }
    MessageDialog {
        id: questionDialog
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
        function onQuestionRequested(request, title, question) {
            questionDialog.request = request
            questionDialog.title = title
            questionDialog.text = question
            questionDialog.open()
        }
        function onSaveFileRequested(request, filters, proposedName) {
            saveDialog.request = request
            saveDialog.nameFilters = filters
            saveDialog.selectedFile = saveDialog.currentFolder + "/" + proposedName
            saveDialog.open()
        }
        function onOpenFileRequested(request, filters, proposedName) {
            openDialog.request = request
            openDialog.nameFilters = filters
            if (proposedName.length > 0)
                openDialog.selectedFile = openDialog.currentFolder + "/" + proposedName
            openDialog.open()
        }
    }
}
