import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Ui.Websites

// The buttons at the end of a website row, 108 x 56 dp, packed at the end and centred
// vertically: delete, edit and open; in edit mode save and close. When `editing` changes the
// new buttons fade in over 220 ms after 90 ms while growing from 0.92 to full size, and the old
// ones fade out over 90 ms (both on the standard curve); only the buttons shown take clicks.
//   TrailingOptions { editing: row.editing; onSave: ...; onCancel: ...; onEdit: ...; onOpen: ...; onRemove: ... }
Item {
    id: root

    property bool editing: false

    signal save()
    signal cancel()
    signal edit()
    signal open()
    signal remove()

    implicitWidth: 108
    implicitHeight: 56
    width: 108
    height: 56
    clip: true

    // One set of buttons with its fades.
    component ButtonSet: Row {
        id: set
        property bool shown: false
        readonly property bool active: shown

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        opacity: alpha.value
        visible: alpha.value > 0
        enabled: shown
        transform: Scale {
            origin.x: set.width / 2
            origin.y: set.height / 2
            xScale: grow.value
            yScale: grow.value
        }

        AnimatedNumber {
            id: alpha
        }
        AnimatedNumber {
            id: grow
        }
        Component.onCompleted: {
            alpha.snapTo(shown ? 1 : 0)
            grow.snapTo(1)
        }
        onShownChanged: {
            if (shown) {
                const spec = Easings.tween(220, Easings.fastOutSlowIn, 90)
                alpha.spec = spec
                grow.spec = spec
                grow.snapTo(0.92)
                grow.target = 1
                alpha.target = 1
            } else {
                alpha.spec = Easings.tween(90, Easings.fastOutSlowIn)
                alpha.target = 0
            }
        }
    }

    ButtonSet {
        objectName: "normalButtons"
        shown: !root.editing

        IconButton {
            objectName: "deleteButton"
            iconKey: "Delete"
            onClicked: root.remove()
        }
        IconButton {
            objectName: "editButton"
            iconKey: "Edit"
            onClicked: root.edit()
        }
        IconButton {
            objectName: "openButton"
            iconKey: "Right"
            onClicked: root.open()
        }
    }
    ButtonSet {
        objectName: "editButtons"
        shown: root.editing

        IconButton {
            objectName: "saveButton"
            iconKey: "Save"
            onClicked: root.save()
        }
        IconButton {
            objectName: "closeButton"
            iconKey: "Close"
            onClicked: root.cancel()
        }
    }
}
