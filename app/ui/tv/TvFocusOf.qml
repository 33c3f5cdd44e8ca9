import QtQuick
import Tanvex.App.Layout

// The TV focus handling (TvFocus) of an item declared elsewhere, such as the text input inside a
// field: its moves for the arrows, the initial focus, the confirm keys.
//   TvFocusOf { target: field.input; upItem: previous; downItem: next; confirm: true
//               onConfirmed: fieldFocus.confirm(index) }
Item {
    id: root

    required property Item target
    property Item upItem: null
    property Item downItem: null
    property Item leftItem: null
    property Item rightItem: null
    property bool initialFocus: false
    property bool confirm: false

    signal confirmed()

    visible: false

    Binding { target: root.target.TvFocus; property: "tvFocusOrder"; value: true }
    Binding { target: root.target.TvFocus; property: "up"; value: root.upItem }
    Binding { target: root.target.TvFocus; property: "down"; value: root.downItem }
    Binding { target: root.target.TvFocus; property: "left"; value: root.leftItem }
    Binding { target: root.target.TvFocus; property: "right"; value: root.rightItem }
    Binding { target: root.target.TvFocus; property: "tvInitialFocus"; value: root.initialFocus }
    Binding { target: root.target.TvFocus; property: "tvOnConfirm"; value: root.confirm }
    Connections {
        target: root.target.TvFocus
        function onConfirmed() { root.confirmed() }
    }
}
