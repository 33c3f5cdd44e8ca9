.pragma library

// Whether a key press presses the focused control: the remote's select key, Return or the keypad's
// Enter, not repeated by holding it.
//   Keys.onPressed: (event) => { if (TvKeys.isPress(event)) { event.accepted = true; vm.authRequest() } }
function isPress(event) {
    return !event.isAutoRepeat
            && (event.key === Qt.Key_Select || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
}
