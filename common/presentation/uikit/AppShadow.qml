import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The soft coloured shadow of an element: a rounded rectangle of the element's size in `color`
// at `alpha` (its own alpha replaced), blurred with a Gaussian of sigma blurRadius / 2 and moved
// by `offset`. It fills its parent and draws behind the parent's content:
//   Rectangle { radius: 16; AppShadow { } }
//   AppShadow { cornerRadius: 18; blurRadius: 24; alpha: 1; offset: Qt.point(0, 6) }
Item {
    id: root

    property real cornerRadius: 16
    property color color: AppColors.accent1
    property real blurRadius: 16
    property real alpha: 0.4
    property point offset: Qt.point(0, 0)

    anchors.fill: parent
    z: -1

    ShadowPainter {
        id: painter
        objectName: "shadowPainter"
        anchors.fill: parent
        anchors.margins: -extent
        cornerRadius: root.cornerRadius
        color: root.color
        blurRadius: root.blurRadius
        alpha: root.alpha
        offset: root.offset
    }
}
