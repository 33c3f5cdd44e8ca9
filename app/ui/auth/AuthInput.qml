import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Ui.Auth

// One input field of an auth form, drawn from its item (label, placeholder, error, kind) and
// editing the field's value: every edit goes through the kind's filter into `valueState`, which
// the form's state follows. A password (or code) starts masked with the "show" icon, which
// shows it with the "hide" icon and masks it again; an item with its own trailing icon shows
// that one. A phone number has the region prefix, a code five cells instead of the text area.
// The keyboard's action key (`imeAction`: Qt.EnterKeyNext, Qt.EnterKeyGo or Qt.EnterKeyDone)
// and Return both call `imeTriggered`.
//   AuthInput { width: parent.width; valueState: vm.fields[item.id]; item: item
//               imeAction: Qt.EnterKeyGo; onImeTriggered: vm.authRequest() }
AppInputField {
    id: root

    required property var valueState
    required property var item
    // The field's own state: masked while true. Set once from the kind; a new item keeps it.
    property bool hidden: false

    // The item's icon, else for a password or code the show / hide control, else none.
    readonly property var effectiveTrailingIcon: {
        if (item.trailingIcon !== null && item.trailingIcon !== undefined)
            return item.trailingIcon
        if (item.typeName === "Password" || item.typeName === "Code")
            return {
                image: Images.resource(root.hidden ? "ic_show" : "ic_hide", "common_xpl"),
                clickable: true,
                click: () => { root.hidden = !root.hidden }
            }
        return null
    }

    Component.onCompleted: hidden = item.hideable

    value: valueState
    filter: (text, start, end) => AuthInputFilter.apply(root.valueState, root.item.typeName, text, start, end)
    hint: item.hint
    placeHolder: item.placeHolder
    error: item.error
    trailingIcon: effectiveTrailingIcon
    textColor: item.textColor
    masked: hidden
    inputMethodHints: item.inputMethodHints
    textSize: 17
    bodyReplacement: item.typeName === "Code" ? codeCells : null
    leadingContent: item.typeName === "Phone" ? phonePrefix : spacer

    Component {
        id: codeCells
        CodeFieldDecoration { text: root.value ? root.value.text : "" }
    }
    Component {
        id: phonePrefix
        PhoneRegionPrefix { }
    }
    Component {
        id: spacer
        Item { width: 4; height: 1 }
    }
}
