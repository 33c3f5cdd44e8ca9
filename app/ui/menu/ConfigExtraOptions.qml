import QtQuick

// The remote entries, each 8 dp below the one before, drawn by its look; a tap sends the entry's
// action and metric.
Column {
    id: root

    property var items: []
    signal itemClicked(string action, var metric)

    Repeater {
        model: root.items
        delegate: Item {
            id: entry
            required property var modelData
            width: root.width
            height: 8 + 48

            MenuOptionItem {
                objectName: "menuExtraOption"
                y: 8
                width: parent.width
                text: entry.modelData.text
                look: entry.modelData.look
                onClicked: root.itemClicked(entry.modelData.action, entry.modelData.metric)
            }
        }
    }
}
