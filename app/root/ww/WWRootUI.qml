import QtQuick
import Tanvex.App.Root.Ww
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Uikit

// The other flavour's placeholder root: the text "Stub!!!" and a "Reconnect" button that loads
// the remote configuration again, spaced evenly down the screen.
Item {
    id: root

    required property var vm

    WWPlaceholderActions {
        id: actions
    }

    Column {
        id: column
        readonly property real gap: (root.height - stub.height - reconnect.height) / 3
        y: gap
        width: root.width
        spacing: gap

        PlainText {
            id: stub
            objectName: "wwStub"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Stub!!!"
        }
        PrimaryButton {
            id: reconnect
            objectName: "wwReconnect"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Reconnect"
            onClicked: actions.reconnect()
        }
    }
}
