import QtQuick
import Tanvex.App.Root

// The pop-up the child UI provider chooses for a pop-up's view model; as large as it is, laid out
// for `availableWidth`.
Item {
    id: root

    required property var child
    required property ChildUIProvider provider
    property real availableWidth: 0

    objectName: "popUpContentView"
    width: view.item ? view.item.width : 0
    height: view.item ? view.item.height : 0

    ChildContentView {
        id: view
        content: root.provider.popUpContent(root.child)
        availableWidth: root.availableWidth
    }
}
