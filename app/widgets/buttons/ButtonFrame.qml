import QtQuick
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Uikit

// The room of a button: `modifier`'s padding around the button itself (`bodyItem`), whose
// height is the modifier's fixed height, else `ownHeight`, and whose width follows the
// modifier's width rule inside the frame's width.
Item {
    id: frame

    property buttonModifier modifier: AppButtonsDefaults.defaultButtonModifier
    property real ownHeight: AppButtonsDefaults.defaultHeight
    property real contentWidth: 0
    default property alias body: bodyItem.data
    readonly property Item bodyItem: bodyItem
    readonly property real bodyHeight: modifier.bodyHeight(ownHeight)
    readonly property real cornerRadius: AppButtonsDefaults.cornerRadius(bodyItem.height)

    // The content's width, or the fixed width of the width rule.
    implicitWidth: modifier.leftPadding
                   + modifier.bodyWidth(Density.screenSize, modifier.leftPadding + contentWidth + modifier.rightPadding)
                   + modifier.rightPadding
    implicitHeight: modifier.topPadding + bodyHeight + modifier.bottomPadding

    Item {
        id: bodyItem
        objectName: "buttonBody"
        x: frame.modifier.leftPadding
        y: frame.modifier.topPadding
        width: frame.modifier.bodyWidth(Density.screenSize, frame.width)
        height: frame.bodyHeight
    }
}
