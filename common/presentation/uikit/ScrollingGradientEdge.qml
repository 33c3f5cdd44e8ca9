import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme

// A band that fades from `color` at the edge to nothing over `bandHeight`, drawn over the top or
// bottom edge of a scrolling area while the area can still scroll that way (it fades in and out
// on a spring). Lay it over the area:
//   ListView { id: list; ... }
//   ScrollingGradientEdge { anchors.fill: list; flickable: list; edge: Qt.BottomEdge }
Item {
    id: root

    required property Flickable flickable
    property int edge: Qt.TopEdge
    property color color: AppColors.bg1
    property int bandHeight: 50
    readonly property bool atTop: edge === Qt.TopEdge
    readonly property bool canScroll: flickable ? (atTop ? !flickable.atYBeginning : !flickable.atYEnd) : false
    readonly property real bandAlpha: alpha.value

    SpringNumber {
        id: alpha
        spec: Easings.spring(1, 1500, 0.01)
        target: root.canScroll ? 1 : 0
    }

    Rectangle {
        objectName: "gradientBand"
        width: parent.width
        height: root.bandHeight
        y: root.atTop ? 0 : parent.height - height
        opacity: alpha.value
        visible: opacity > 0
        gradient: Gradient {
            GradientStop {
                position: 0
                color: root.atTop ? root.color : Qt.rgba(root.color.r, root.color.g, root.color.b, 0)
            }
            GradientStop {
                position: 1
                color: root.atTop ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0) : root.color
            }
        }
    }
}
