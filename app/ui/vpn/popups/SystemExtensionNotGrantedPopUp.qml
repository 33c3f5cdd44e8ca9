import QtQuick
import Tanvex.App.Navigation.PopUp
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Theme.Accent
import Tanvex.App.Widgets
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The packet-tunnel extension is not allowed (or, `vm.helperHangs`, runs but does not answer; or,
// `vm.helperStopped`, stopped and took the tunnel with it): the title and the two paragraphs of
// the case (`vm.titleKey`, `vm.descriptionKey`), "Copy support email" (the
// pop-up stays) and "Go to Enable Extension" (opens the settings page and closes), and the close
// control in the top end corner.
PopUpBg {
    id: root

    required property systemExtensionNotGrantedPopUp vm

    height: column.height

    CloseButton {
        objectName: "popUpClose"
        z: 1
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        onClicked: root.vm.onDismiss()
    }
    Column {
        id: column
        width: root.width

        PopUpImage {
            anchors.horizontalCenter: parent.horizontalCenter
            image: Images.vectorIcon("Error")
            tint: AppColors.text1
        }
        Column {
            x: 24
            width: parent.width - 48
            topPadding: 24
            bottomPadding: 24

            PopUpTitle {
                objectName: "popUpTitle"
                text: AppTexts.resource(root.vm.titleKey, [], AppTexts.revision)
            }
            PlainText {
                objectName: "popUpDescription"
                width: parent.width
                topPadding: 16
                text: AppTexts.resource(root.vm.descriptionKey, [], AppTexts.revision)
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                color: AppTypography.descriptionStyle.color
                font: AppTypography.mainFont(400, 13)
            }
            Item { width: 1; height: 24 }
            SecondaryButton {
                objectName: "copySupportEmail"
                width: parent.width
                modifier: AppButtonsDefaults.modifier({ fixedHeight: 48 })
                text: AppTexts.resource("action_copy_support_email", [], AppTexts.revision)
                onClicked: root.vm.onCopyEmail()
            }
            Item { width: 1; height: 12 }
            PrimaryButton {
                objectName: "openExtensionSettings"
                width: parent.width
                modifier: AppButtonsDefaults.modifier({ fixedHeight: 48 })
                text: AppTexts.resource("system_extension_not_granted_primary", [], AppTexts.revision)
                onClicked: root.vm.onOpenSettings()
            }
        }
    }
}
