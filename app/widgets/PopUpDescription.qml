import QtQuick
import Tanvex.App.Theme

// A pop-up's text under the title, 8 dp below it: the description style (text2, 15 dp) at
// weight 600, centred across the width.
Item {
    id: root

    property string text
    property int textFormat: Text.PlainText

    implicitWidth: parent ? parent.width : label.width
    implicitHeight: 8 + label.height

    AnimatedTextChunked {
        id: label
        objectName: "popUpDescriptionText"
        y: 8
        fixedWidth: root.width
        text: root.text
        textFormat: root.textFormat
        color: AppTypography.descriptionStyle.color
        font: AppTypography.descriptionStyle.applyTo(AppTypography.mainFont(600))
        horizontalAlignment: Text.AlignHCenter
    }
}
