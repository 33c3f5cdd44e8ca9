import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The standard panel of pop-ups: as wide as the content rule gives with 24 of side padding and
// at most 360, a 24-rounded bg1 fill with a 1-wide bg2 outline; the content goes inside and is
// clipped to the panel's rectangle.
//   PopUpBg { height: column.implicitHeight; Column { id: column; ... } }
Item {
    id: root

    readonly property real horizontalPadding: 24
    readonly property real maxWidth: 360
    // The width it is laid out in (its parent's by default) and the window it sits in.
    property real availableWidth: parent ? parent.width : Density.screenSize.width
    property size windowSize: Density.screenSize
    default property alias content: body.data

    readonly property real fixedWidth: SizeAdaptive.contentWidthWith(windowSize, horizontalPadding, maxWidth)
    width: fixedWidth >= 0 ? fixedWidth : Math.max(0, availableWidth - 2 * horizontalPadding)
    clip: true

    AppBackground {
        objectName: "popUpBackground"
        anchors.fill: parent
        cornerRadius: 24
        fillColor: AppColors.bg1
        borderColor: AppColors.bg2
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
