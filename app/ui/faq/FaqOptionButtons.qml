import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets.Buttons

// An answer's buttons, 16 dp below it: the secondary option on the left of the main one, each
// 46 dp high and an equal share of the width, 12 dp apart, labels at 14 dp. Nothing at all (no
// room either) when the item has neither.
Item {
    id: root

    // A faqItem value.
    required property var item
    // function(FaqAction)
    property var sendAction: function (action) {}

    readonly property var mainOption: item ? item.mainOption : null
    readonly property var secondaryOption: item ? item.secondaryOption : null
    readonly property int count: (mainOption ? 1 : 0) + (secondaryOption ? 1 : 0)
    readonly property real buttonWidth: count > 0 ? (width - 12 * (count - 1)) / count : 0
    readonly property buttonTextStyle labelStyle: AppButtonsDefaults.defaultButtonTextStyle.withPixelSize(14)

    objectName: "faqOptions"
    visible: count > 0
    implicitHeight: count > 0 ? 16 + 46 : 0

    Row {
        y: 16
        spacing: 12

        SecondaryButton {
            objectName: "faqSecondaryOption"
            visible: root.secondaryOption !== null
            width: root.buttonWidth
            modifier: AppButtonsDefaults.emptyModifier
            buttonHeight: 46
            textStyle: root.labelStyle
            text: root.secondaryOption ? AppTexts.text(root.secondaryOption.text, AppTexts.revision) : ""
            onClicked: root.sendAction(root.secondaryOption.action)
        }
        PrimaryButton {
            objectName: "faqMainOption"
            visible: root.mainOption !== null
            width: root.buttonWidth
            modifier: AppButtonsDefaults.emptyModifier
            buttonHeight: 46
            textStyle: root.labelStyle
            text: root.mainOption ? AppTexts.text(root.mainOption.text, AppTexts.revision) : ""
            onClicked: root.sendAction(root.mainOption.action)
        }
    }
}
