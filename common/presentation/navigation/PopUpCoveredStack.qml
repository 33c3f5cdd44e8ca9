import QtQuick

// Holds the screen stack. While `covered` the stack stays drawn but no pointer input reaches
// it; focus is left alone (this program never runs on a TV, so `tvFocusBlocked` stays false).
//   PopUpCoveredStack { covered: root.vm.popUpShown; PlatformStackHost { anchors.fill: parent } }
Item {
    id: root

    property bool covered: false
    readonly property bool tvFocusBlocked: false
    default property alias content: holder.data

    Item {
        id: holder
        anchors.fill: parent
    }

    MouseArea {
        objectName: "coveredStackBlocker"
        anchors.fill: parent
        visible: root.covered
        enabled: root.covered
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }
}
