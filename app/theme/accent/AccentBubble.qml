import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.App.Theme.Accent

// The bubble frame: 16 dp side margins, bg2 with 12 dp corners inside them, placed by the
// accent rules from its measured size. `content` is drawn inside the frame.
Item {
    id: root
    required property int placement
    required property real tailTop
    required property point targetTopLeft
    required property size targetSize
    property real overlayWidth: parent ? parent.width : 0
    property real overlayHeight: parent ? parent.height : 0
    property alias content: slot.sourceComponent

    width: AccentGeometry.bubbleOuterWidth(Qt.size(overlayWidth, overlayHeight))
    height: slot.height
    readonly property point position: AccentGeometry.bubblePosition(targetTopLeft, targetSize, placement, tailTop,
                                                                    Qt.size(width, height), overlayWidth)
    x: position.x
    y: position.y

    Rectangle {
        objectName: "accentBubbleFrame"
        x: 16
        width: parent.width - 32
        height: parent.height
        radius: 12
        color: AppColors.bg2
    }
    Loader {
        id: slot
        x: 16
        width: parent.width - 32
        height: item ? item.implicitHeight : 0
    }
}
