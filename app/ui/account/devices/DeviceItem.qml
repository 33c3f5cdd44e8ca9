import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.Account.Components
import Tanvex.Ui.Account.Devices

// One device on the grouped row (outside a section), with a line inside its bottom edge: its
// title ("… (current)" for this installation, on black) over its name, and, when it can be
// signed out, the delete button; then the whole row sends the device too. In a ListView it
// fades in when `appearing`, fades out when removed and springs to a new place.
InfoItemUI {
    id: root

    // A devicesStateDevice value.
    required property var deviceRow
    property bool appearing: false

    signal deleteDevice(string id)

    objectName: "deviceRow"
    title: deviceRow.title
    value: deviceRow.value
    inSection: false
    bottomLine: true
    rowColor: deviceRow.current ? AppColors.black : "transparent"
    trailingContent: deviceRow.deletable ? deleteIcon : null
    clickAction: deviceRow.deletable ? () => root.deleteDevice(root.deviceRow.id) : null
    opacity: fade.value
    transform: Translate { y: shift.value }

    readonly property var rowSpring: Easings.spring(1, 400)

    Component {
        id: deleteIcon
        DeleteIcon {
            onClicked: root.deleteDevice(root.deviceRow.id)
        }
    }

    AnimatedLevel { id: fade }
    AnimatedLevel { id: shift }

    QtObject {
        id: place
        property real lastY: NaN
        property bool removing: false
    }
    Component.onCompleted: {
        if (appearing) {
            fade.snapTo(0)
            fade.animateTo(1, rowSpring)
        } else {
            fade.snapTo(1)
        }
        place.lastY = y
    }
    // A new place in the list: the row stays where it was drawn and springs to it.
    onYChanged: {
        if (!isNaN(place.lastY) && !place.removing) {
            shift.snapTo(shift.value + place.lastY - y)
            shift.animateTo(0, Easings.spring(1, 400, 1))
        }
        place.lastY = y
    }
    ListView.onRemove: {
        place.removing = true
        ListView.delayRemove = true
        fade.animateTo(0, rowSpring)
    }
    Connections {
        target: fade
        function onRunningChanged() {
            if (place.removing && !fade.running)
                root.ListView.delayRemove = false
        }
    }
}
