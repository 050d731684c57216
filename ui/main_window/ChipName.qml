import QtQml

// One chip name of the chip list's model, as the chip selector reads it.
QtObject {
    required property string display
}
