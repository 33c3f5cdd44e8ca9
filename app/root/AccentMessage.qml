import QtQuick
import Tanvex.App.Root
import Tanvex.App.Theme.Accent

// The accent message bubble of the root view model: drawn over the window while the accent
// manager shows one; hiding it clears the manager's message.
Item {
    id: root

    required property CNRootVM vm

    AccentMessageUI {
        objectName: "accentMessageUI"
        anchors.fill: parent
        item: root.vm.accentMessage
        onHide: root.vm.hideAccentMessage()
    }
}
