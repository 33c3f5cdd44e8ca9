import QtQuick
import Tanvex.App.Root

// The content of the modal sheet, drawn by what the child UI provider chooses for its view model.
Item {
    id: root

    required property var child
    required property ChildUIProvider provider

    implicitHeight: view.implicitHeight

    ChildContentView {
        id: view
        anchors.fill: parent
        content: root.provider.modalContent(root.child)
    }
}
