import QtQuick

// While `inputEnabled` is false no pointer event reaches the element it fills or anything
// inside it; the content stays as it is and gets input again as soon as the flag turns true.
//   Item { EnabledArea { inputEnabled: !root.busy } }
MouseArea {
    property bool inputEnabled: true

    objectName: "enabledArea"
    anchors.fill: parent
    z: 1001
    visible: !inputEnabled
    enabled: !inputEnabled
    acceptedButtons: Qt.AllButtons
    hoverEnabled: true
    preventStealing: true
    onWheel: wheel => wheel.accepted = true
}
