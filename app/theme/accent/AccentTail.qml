import QtQuick
import QtQuick.Shapes
import Tanvex.Presentation.Theme
import Tanvex.App.Theme.Accent

// The bubble's pointer, 14 dp wide, in bg2, its tip up (Below) or down (Above). It is the outline
// of the ic_tail_bottom picture (20 x 10), drawn as a path so that it takes the tint in every
// scene-graph backend.
Shape {
    id: root
    required property int placement
    required property real tailTop
    required property point targetTopLeft
    required property size targetSize
    property real overlayWidth: parent ? parent.width : 0

    readonly property point position: AccentGeometry.tailPosition(targetTopLeft, targetSize, tailTop, overlayWidth)
    x: position.x
    y: position.y
    width: 14
    height: 7
    rotation: placement === AccentPlacement.Above ? 180 : 0
    antialiasing: true

    ShapePath {
        fillColor: AppColors.bg2
        strokeColor: "transparent"
        scale: Qt.size(root.width / 20, root.height / 10)
        PathSvg { path: "M0 10C5 10 7.5 0.8 10 0.8S15 10 20 10z" }
    }
}
