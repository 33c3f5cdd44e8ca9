import QtQuick
import Tanvex.App.Theme
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// A button's label: the text across the whole width (12 dp free on each side), shrunk to fit one
// line; a new text swaps in with `transition`. A colour change shows at once on every label; a
// new style shows from the next label on.
//   ButtonText { width: parent.width; text: vm.state.label; textColor: AppColors.white }
AnimatedContent {
    id: root

    property string text
    property contentTransform transition: AppButtonsDefaults.transition
    property buttonTextStyle textStyle: AppButtonsDefaults.defaultButtonTextStyle
    property color textColor: AppColors.white

    // As tall as the label shown; the width is the caller's.
    height: currentItem ? currentItem.implicitHeight : 0
    targetState: text
    contentTransform: transition
    // Each label keeps the style it was made with and follows the colour.
    delegateProperties: ({ host: root, style: root.textStyle })
    delegate: Component {
        Item {
            id: labelItem
            required property var contentState
            required property var host
            required property buttonTextStyle style
            width: host.width
            implicitWidth: width
            implicitHeight: label.height

            AutoSizedText {
                id: label
                objectName: "buttonLabel"
                x: AppButtonsDefaults.labelPadding
                width: Math.max(0, labelItem.width - 2 * AppButtonsDefaults.labelPadding)
                text: labelItem.contentState
                color: labelItem.host.textColor
                maxLines: 1
                font.family: labelItem.style.family
                font.weight: labelItem.style.weight
                fontPixelSize: labelItem.style.pixelSize
                lineHeightPx: labelItem.style.lineHeightPx
                horizontalAlignment: labelItem.style.horizontalAlignment
            }
        }
    }
}
