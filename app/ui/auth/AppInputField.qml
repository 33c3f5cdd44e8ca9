import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Auth

// The generic input field: a text input that shows `value` and hands every edit of its text to
// `filter(text, selectionStart, selectionEnd)`, which writes the value back; the input then
// shows the value again, so an edit the filter refuses leaves nothing. Cursor moves go to the
// value as they are. Its
// decoration (InputFieldDecoration) draws the label, the box and the error line. `focused`
// follows the input's focus; Return and the keyboard's action key call `imeTriggered`.
InputFieldDecoration {
    id: root

    // An EditableTextValue (text and selection).
    property var value: null
    property var filter: null
    property color textColor: AppColors.text1
    property bool masked: false
    property int inputMethodHints: Qt.ImhNone
    property int imeAction: Qt.EnterKeyNext
    property bool readOnly: false
    readonly property alias input: textInput

    signal imeTriggered()

    focused: textInput.activeFocus
    innerTextInput: textInput
    valueText: textInput.text

    QtObject {
        id: internal
        // Set while the input is given the value, so that doing so is not taken as an edit.
        property bool syncing: false

        function showValue() {
            if (root.value === null)
                return
            syncing = true
            if (textInput.text !== root.value.text)
                textInput.text = root.value.text
            if (textInput.selectionStart !== root.value.selectionStart
                    || textInput.selectionEnd !== root.value.selectionEnd)
                textInput.select(root.value.selectionStart, root.value.selectionEnd)
            syncing = false
        }
        // A user's edit of the text goes through the filter.
        function edited() {
            if (syncing || root.filter === null || root.readOnly)
                return
            root.filter(textInput.text, textInput.selectionStart, textInput.selectionEnd)
        }
        // A move of the cursor or the selection is kept with the value's text.
        function moved() {
            if (syncing || root.value === null || textInput.text !== root.value.text)
                return
            if (textInput.selectionStart !== root.value.selectionStart
                    || textInput.selectionEnd !== root.value.selectionEnd)
                root.value.setValue(root.value.text, textInput.selectionStart, textInput.selectionEnd)
        }
    }

    Connections {
        target: root.value
        function onValueChanged() { internal.showValue() }
    }
    Component.onCompleted: internal.showValue()
    onValueChanged: internal.showValue()

    TextInput {
        id: textInput
        objectName: "authTextInput"
        width: parent ? parent.width : 0
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        color: root.textColor
        selectionColor: AppColors.accent1
        selectedTextColor: AppColors.white
        cursorVisible: activeFocus && !root.readOnly
        font: AppTypography.mainFont(400, Density.sp(root.textSize))
        echoMode: root.masked ? TextInput.Password : TextInput.Normal
        passwordCharacter: "\u2022"
        passwordMaskDelay: 0
        inputMethodHints: root.inputMethodHints
        readOnly: root.readOnly
        selectByMouse: true
        clip: true
        EnterKey.type: root.imeAction
        cursorDelegate: Rectangle {
            width: 1.5
            color: AppColors.text1
            visible: textInput.cursorVisible
        }

        // Once the edit has ended, so that the cursor is where the edit left it.
        onTextEdited: Qt.callLater(internal.edited)
        onCursorPositionChanged: internal.moved()
        onSelectionStartChanged: internal.moved()
        onSelectionEndChanged: internal.moved()
        Keys.onReturnPressed: root.imeTriggered()
        Keys.onEnterPressed: root.imeTriggered()
    }
}
