import QtQuick
import Tanvex.App.Root

// One screen of the stack, drawn by what the child UI provider chooses for its view model.
Item {
    id: root

    required property var child
    required property ChildUIProvider provider

    objectName: "stackContent"

    ChildContentView {
        anchors.fill: parent
        content: root.provider.stackContent(root.child)
    }
}
