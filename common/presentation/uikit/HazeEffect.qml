import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// A frosted-glass area, painted as a plain tint (blur is off): `color` with its alpha replaced
// by `alpha`, over the whole rectangle it fills.
//   HazeEffect { anchors.fill: parent; alpha: 0.9 }
Rectangle {
    property color tint: AppColors.bg1
    property real alpha: 1
    color: Graphics.hazeColor(tint, alpha)
}
