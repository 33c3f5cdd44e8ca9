import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The support hint under the agent rules: the Help icon (26 dp) and "affiliate_rule_support_hint"
// in a bg3 box with a 1 dp bg4 outline, 12 dp inside and corners a fifth of its height, 12 dp
// under the rules. Give it the card content's width.
Item {
    id: root

    readonly property Item box: box
    readonly property real cornerRadius: box.height / 5

    implicitHeight: 12 + box.height

    Item {
        id: box
        objectName: "affiliateHintBox"
        y: 12
        width: root.width
        height: Math.max(icon.height, label.height) + 24

        AppBackground {
            anchors.fill: parent
            cornerRadius: root.cornerRadius
            fillColor: AppColors.bg3
            borderColor: AppColors.bg4
        }
        DataImage {
            id: icon
            objectName: "affiliateHintIcon"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            imageData: Images.vectorIcon("Help")
        }
        PlainText {
            id: label
            objectName: "affiliateHintText"
            x: icon.x + icon.width + 8
            anchors.verticalCenter: parent.verticalCenter
            width: box.width - x - 12
            text: AppTexts.resource("affiliate_rule_support_hint", [], AppTexts.revision)
            color: AppColors.text1SemiTransparent
            font: AppTypography.mainFont(400, 14)
            wrapMode: Text.Wrap
        }
    }
}
