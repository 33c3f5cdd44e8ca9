import QtQuick
import Tanvex.App.Root

// Makes the component a ChildContent names with its properties (nothing when it names none).
// The item fills this one unless it sizes itself (a pop-up, which is given `availableWidth`).
Item {
    id: root

    property childContent content
    property real availableWidth: width
    readonly property Item item: loader.item

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        onLoaded: {
            if (item.hasOwnProperty("availableWidth")) {
                item.availableWidth = Qt.binding(() => root.availableWidth)
            } else {
                item.width = Qt.binding(() => root.width)
                item.height = Qt.binding(() => root.height)
            }
        }
    }

    function load() {
        if (root.content.drawn) {
            loader.setSource(root.content.source, root.content.properties)
        } else {
            loader.source = ""
        }
    }
    onContentChanged: load()
    Component.onCompleted: load()
}
