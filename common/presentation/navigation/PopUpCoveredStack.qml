import QtQuick
import Tanvex.Presentation.Uikit

// Holds the screen stack. While `covered` the stack stays drawn but no pointer input reaches
// it. On a TV layout `tvFocusBlocked` is true while covered, so the elements below do not take
// the focus while a pop-up is shown; on the desktop (no TV) it stays false.
//   PopUpCoveredStack { covered: root.vm.popUpShown; PlatformStackHost { anchors.fill: parent } }
Item {
    id: root

    property bool covered: false
    readonly property bool tvFocusBlocked: AppIdentity.isTv && covered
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
