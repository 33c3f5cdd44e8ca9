import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Websites

// The bare text input of the websites screen: the editable text over a thin underline, topped by
// the caption `hint` when there is one (it stays whatever the text is). It keeps no text of its
// own: it shows `value` and hands every edit (typing, pasting, caret and selection moves) to
// `valueChange` as it came; until the caller passes the new value back, the old one is shown
// again. Return (and Enter) is the keyboard action: it calls `imeActionPerformed` and nothing
// else, whichever `imeAction` it stands for; line breaks come only by pasting, and stay. The
// underline is text1 while the input has the focus or the field is pressed, bg3 otherwise; a
// click anywhere on the field puts the focus into the input.
//   AppBasicTextField { width: 300; value: row.url; hint: "URL"; imeAction: AppBasicTextField.Done
//       onValueChange: (v) => row.url = v; onImeActionPerformed: save() }
Item {
    id: root

    enum ImeAction { Done, Go, Next, Previous, Search, Send }

    required property textFieldValue value
    // The caption; none when null.
    property var hint: null
    property int imeAction: AppBasicTextField.Done
    readonly property bool focused: input.activeFocus
    readonly property bool highlighted: focused || interaction.pressed
    readonly property bool hasHint: hint !== null && hint !== undefined
    readonly property Item input: input

    signal valueChange(textFieldValue value)
    signal imeActionPerformed()

    // Moves the keyboard focus into the input.
    function requestFocus() {
        input.forceActiveFocus()
    }

    implicitWidth: 200
    implicitHeight: column.implicitHeight

    QtObject {
        id: internal
        property bool applying: false
        // The input is complete and shows the value: from then on its changes are the user's.
        property bool ready: false

        // Shows `value`: its text, and its selection (begun at selectionStart, the cursor at
        // selectionEnd).
        function apply() {
            applying = true
            if (input.text !== root.value.text)
                input.text = root.value.text
            input.select(root.value.selectionStart, root.value.selectionEnd)
            applying = false
        }
        // Hands what the input shows now to the caller, then shows the caller's value again.
        function report() {
            if (applying || !ready)
                return
            const cursor = input.cursorPosition
            const anchor = cursor === input.selectionStart ? input.selectionEnd : input.selectionStart
            const next = WebsiteFields.of(input.text, anchor, cursor)
            if (next.text === root.value.text && next.selectionStart === root.value.selectionStart
                    && next.selectionEnd === root.value.selectionEnd)
                return
            root.valueChange(next)
            Qt.callLater(apply)
        }
    }
    onValueChanged: internal.apply()
    Component.onCompleted: {
        internal.apply()
        internal.ready = true
    }

    InteractionSource {
        id: interaction
    }
    AppClickable {
        objectName: "fieldClickArea"
        anchors.fill: parent
        interactionSource: interaction
        showFeedback: false
        onClicked: root.requestFocus()
    }

    Column {
        id: column
        width: parent.width
        spacing: 2

        PlainText {
            objectName: "fieldHint"
            visible: root.hasHint
            width: parent.width
            bottomPadding: 2
            text: root.hasHint ? root.hint : ""
            color: AppColors.text2
            font: AppTypography.mainFont(600, 12)
            elide: Text.ElideRight
        }
        TextEdit {
            id: input
            objectName: "fieldInput"
            width: parent.width
            color: AppColors.text1
            font: AppTypography.mainFont(500, 16)
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            selectionColor: AppColors.bg3
            selectedTextColor: AppColors.text1
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
            cursorDelegate: Rectangle {
                objectName: "fieldCaret"
                width: 2
                color: AppColors.white
                visible: input.activeFocus
            }

            onTextChanged: internal.report()
            onCursorPositionChanged: internal.report()
            onSelectionStartChanged: internal.report()
            onSelectionEndChanged: internal.report()
            Keys.onReturnPressed: (event) => {
                event.accepted = true
                root.imeActionPerformed()
            }
            Keys.onEnterPressed: (event) => {
                event.accepted = true
                root.imeActionPerformed()
            }
        }
        Rectangle {
            objectName: "fieldUnderline"
            width: parent.width
            height: 1.5
            color: root.highlighted ? AppColors.text1 : AppColors.bg3
        }
    }
}
