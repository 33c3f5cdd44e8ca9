import QtQuick
import Tanvex.Presentation.Theme

// The white ring around the control that holds the focus on a TV, 3 dp outside it. It lies on
// `target` (a button's body, say) and shows while `shown`:
//   TvFocusRing { target: button.bodyItem; shown: button.activeFocus; cornerRadius: button.cornerRadius }
Rectangle {
    required property Item target
    property bool shown: target.activeFocus
    property real cornerRadius: 0

    objectName: "tvFocusRing"
    parent: target
    anchors.fill: parent
    anchors.margins: -3
    z: 100
    visible: shown
    radius: cornerRadius + 3
    color: "transparent"
    border.color: AppColors.white
    border.width: 2
}
