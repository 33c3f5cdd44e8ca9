import QtQuick
import Tanvex.App.Widgets.PopOver
import Tanvex.Ui.Auth

// One field per visible item, 12 dp apart, at the standard content width. Next on a field moves
// the focus to the one after it; Go on the last sends the form (also while the main button is
// disabled). The e-mail field anchors the completions and reports its focus.
Column {
    id: root

    required property var formState
    required property var fields
    required property var vm

    signal emailFocusChanged(bool focused)

    function fieldAt(index) {
        return repeater.itemAt(index)
    }

    Repeater {
        id: repeater
        // By count, so that a field stays (with its focus) while its item changes.
        model: root.formState.items.length

        Item {
            id: slot
            required property int index
            readonly property var item: root.formState.items[index]
            readonly property bool last: index === repeater.count - 1
            readonly property bool isEmail: item.id === "Email"
            readonly property alias input: field.input
            width: root.width
            height: field.height + 12

            // The completions' anchor: the field with its 16 dp side padding (as wide as the
            // slot), so that the list, which keeps the same padding, lines up with the field.
            Item {
                objectName: "authInputAnchor"
                width: slot.width
                height: field.height
                PopOverScope.popoverAnchor: slot.isEmail
            }
            AuthInput {
                id: field
                objectName: "authInput_" + slot.item.id
                x: 16
                width: slot.width - 32
                item: slot.item
                valueState: root.fields[slot.item.id] !== undefined ? root.fields[slot.item.id] : null
                imeAction: slot.last ? Qt.EnterKeyGo : Qt.EnterKeyNext
                onFocusedChanged: if (slot.isEmail) root.emailFocusChanged(focused)
                onImeTriggered: {
                    if (slot.last)
                        root.vm.authRequest()
                    else if (repeater.itemAt(slot.index + 1) !== null)
                        repeater.itemAt(slot.index + 1).input.forceActiveFocus()
                }
            }
        }
    }
}
