import QtQml

// One flag of AppState.reg_bits, as its "value" role gives it.
QtObject {
    required property bool value
}
