import QtQuick
import QtQuick.Window

Window {
    width: 1172
    height: 614
    visible: true
    title: "Ovela Kelvo Tool"
}
