import QtQuick
import Tanvex.App.Widgets.Buttons

// A pop-up's secondary button, 12 dp below what is above it, 48 dp high across the width, with
// `badge` drawn over it (top start, free to align itself) when given.
//   PopUpSecondaryOption { width: parent.width; text: "Send email"; onClicked: vm.openEmailSupport() }
Item {
    id: root

    property string text
    property Component badge: null
    // The button itself, and its corner radius.
    readonly property Item bodyItem: button.bodyItem
    readonly property real cornerRadius: button.cornerRadius

    signal clicked()

    implicitWidth: button.implicitWidth
    implicitHeight: 12 + 48

    SecondaryButton {
        id: button
        objectName: "popUpSecondaryButton"
        y: 12
        width: root.width
        modifier: AppButtonsDefaults.modifier({ fixedHeight: 48 })
        text: root.text
        onClicked: root.clicked()
    }
    Loader {
        objectName: "popUpSecondaryBadge"
        y: 12
        width: root.width
        height: 48
        sourceComponent: root.badge
    }
}
