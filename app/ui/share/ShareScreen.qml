import QtQuick
import Tanvex.Ui.Share
import Tanvex.Ui.Share.Viewmodels

// The share screen of a stack entry, drawn with its view model.
Item {
    id: root

    required property ShareVM vm

    ShareUI {
        anchors.fill: parent
        vm: root.vm
    }
}
