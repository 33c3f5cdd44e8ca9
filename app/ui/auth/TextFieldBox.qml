import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Auth

// The 52 dp box of a field: bg2 with corners of 0.2 x its height and a border that springs
// (damping 1, stiffness 1500) to `borderColor` at 1.5 dp, or to bg4 at 0.75 dp without one.
// Inside, 12 dp from each side, a row of the leading content and then the body replacement or
// the text area.
Rectangle {
    id: root

    property string valueText
    property var placeHolder: null
    property var trailingIcon: null
    // A colour, or null for none.
    property var borderColor: null
    property Item innerTextInput: null
    property real textSize: 16
    property Component leadingContent: null
    property Component bodyReplacement: null

    readonly property bool hasBorderColor: borderColor !== null && borderColor !== undefined
    readonly property color shownBorderColor: borderSpring.value
    readonly property real shownBorderWidth: widthSpring.value
    readonly property Item trailingItem: content.trailingItem

    objectName: "authInputBox"
    height: 52
    radius: 0.2 * height
    color: AppColors.bg2
    border.color: shownBorderColor
    // At least one device pixel, so that the idle 0.75 dp outline shows at one pixel per dp.
    border.width: Density.hairline(shownBorderWidth)

    SpringColor {
        id: borderSpring
        spec: Easings.spring(1, 1500)
        target: root.hasBorderColor ? root.borderColor : AppColors.bg4
    }
    SpringNumber {
        id: widthSpring
        spec: Easings.spring(1, 1500, 0.001)
        target: root.hasBorderColor ? 1.5 : 0.75
    }

    Item {
        id: row
        x: 12
        width: parent.width - 24
        height: parent.height

        Loader {
            id: leading
            objectName: "authInputLeading"
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.leadingContent
        }
        Loader {
            id: replacement
            objectName: "authInputBody"
            active: root.bodyReplacement !== null
            x: leading.width
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.bodyReplacement
        }
        MainBoxContent {
            id: content
            x: leading.width
            width: parent.width - leading.width
            height: parent.height
            // A body replacement takes the text area's place; the input stays, unseen, to
            // take the typing.
            opacity: root.bodyReplacement === null ? 1 : 0
            valueText: root.valueText
            placeHolder: root.placeHolder
            // Not drawn under a body replacement, so it takes no clicks there either.
            trailingIcon: root.bodyReplacement === null ? root.trailingIcon : null
            innerTextInput: root.innerTextInput
            textSize: root.textSize
        }
    }
}
