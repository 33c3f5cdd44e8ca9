import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Theme.Accent
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Menu.EmailSupport
import Tanvex.Ui.Share.Instructions

// The share-instructions panel for `instructionsState`: the close button, the Share badge, the
// title, the guide for a friend (the code highlighted in accent1; the link is only in what is
// shared or copied), "Share with one click" and the copy button, which reads "Guide copied"
// once the guide was copied. Each tap is reported once.
PopUpBg {
    id: root

    property var instructionsState: null
    readonly property string code: instructionsState ? instructionsState.code : ""

    signal close()
    signal shareInvitation()
    signal copyInvitationText()

    // The text of "share_instructions_" + `suffix`.
    function shareInstructionsResText(suffix, args) {
        return AppTexts.resource("share_instructions_" + suffix, args || [], AppTexts.revision)
    }

    objectName: "shareInstructionsPanel"
    height: column.height

    Column {
        id: column
        width: root.width

        Item {
            width: column.width
            height: 8 + closeButton.height

            CloseButton {
                id: closeButton
                objectName: "shareInstructionsClose"
                anchors.right: parent.right
                anchors.rightMargin: 8
                y: 8
                onClicked: root.close()
            }
        }
        UtilityPopUpIcon {
            objectName: "shareInstructionsIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            image: Images.vectorIcon("Share")
        }
        Item { width: 1; height: 20 }
        PlainText {
            objectName: "shareInstructionsTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, column.width)
            text: root.shareInstructionsResText("title")
            color: AppColors.text1
            font: AppTypography.displayFont(600, 20)
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "shareInstructionsBody"
            x: 24
            width: column.width - 48
            textFormat: Text.RichText
            text: ShareInstructionsTexts.bodyHtml(root.shareInstructionsResText("intro"),
                                                  root.shareInstructionsResText("step_1"),
                                                  root.shareInstructionsResText("step_2", [root.code]),
                                                  root.shareInstructionsResText("step_3"), root.code,
                                                  AppColors.accent1)
            color: AppColors.text1SemiTransparent
            font: AppTypography.mainFont(700, 16)
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
        }
        PrimaryButton {
            objectName: "shareInstructionsShare"
            width: column.width
            text: root.shareInstructionsResText("share_one_click")
            modifier: AppButtonsDefaults.modifier({ leftPadding: 24, rightPadding: 24, topPadding: 12, fixedHeight: 48 })
            onClicked: root.shareInvitation()
        }
        SecondaryButton {
            objectName: "shareInstructionsCopy"
            width: column.width
            text: root.shareInstructionsResText(root.instructionsState && root.instructionsState.copied ? "link_copied"
                                                                                                       : "copy_link")
            modifier: AppButtonsDefaults.modifier({ leftPadding: 24, rightPadding: 24, topPadding: 12, bottomPadding: 24,
                                                    fixedHeight: 48 })
            onClicked: root.copyInvitationText()
        }
    }
}
