import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Ui.OtherPlatforms
import Tanvex.Presentation.Uikit

// An edition's button: its icon, its name with the architecture caption under it (when it has
// one) and the forward chevron; a tap hands the edition to `clicked`.
SecondaryButton {
    id: root

    required property appPlatformRow row
    signal platformClicked(int platform)

    modifier: AppButtonsDefaults.modifier({ fixedHeight: 52 })
    onClicked: root.platformClicked(root.row.platform)

    Item { width: 16; height: 1 }
    DataImage {
        objectName: "platformIcon"
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        imageData: root.row.icon
    }
    Item { width: 12; height: 1 }
    Column {
        objectName: "platformTexts"
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, root.width - 16 - 24 - 12 - 26 - 12)
        spacing: 2
        PlainText {
            objectName: "platformName"
            width: parent.width
            elide: Text.ElideRight
            text: root.row.displayName
            color: AppColors.text1
            font: AppTypography.mainFont(600, 16)
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
        }
        PlainText {
            objectName: "platformArch"
            visible: root.row.archKey !== ""
            width: parent.width
            elide: Text.ElideRight
            maximumLineCount: 1
            text: root.row.archKey !== "" ? AppTexts.resource(root.row.archKey, [], AppTexts.revision) : ""
            color: AppColors.text2
            font: AppTypography.mainFont(400, 12)
            lineHeightMode: Text.FixedHeight
            lineHeight: 12
        }
    }
    DataImage {
        objectName: "platformChevron"
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        imageData: Images.vectorIcon("Right")
    }
    Item { width: 12; height: 1 }
}
