import QtQuick

// Swallows presses and drags of the secondary button over the element it fills; primary
// clicks, hovering and the wheel pass through. Put it last inside the element:
//   AppClickable { ...; ConsumeRightClick {} }
MouseArea {
    objectName: "consumeRightClick"
    anchors.fill: parent
    z: 1000
    acceptedButtons: Qt.RightButton
    hoverEnabled: false
    preventStealing: true
}
