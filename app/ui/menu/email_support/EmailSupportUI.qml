import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Theme.Accent
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Menu.EmailSupport

// The e-mail support pop-up drawn from a state: the close control, the e-mail badge, the title,
// the address, "Copy support email" and "Contact via email". Taps go to `actions`.
PopUpBg {
    id: root

    required property emailSupportState emailState
    property EmailSupportVM actions: null

    height: column.implicitHeight

    Column {
        id: column
        width: root.width

        Item {
            width: parent.width
            height: 12 + close.height
            CloseButton {
                id: close
                objectName: "emailSupportClose"
                y: 12
                anchors.right: parent.right
                anchors.rightMargin: 12
                onClicked: if (root.actions) root.actions.close()
            }
        }
        UtilityPopUpIcon {
            objectName: "emailSupportIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            image: Images.vectorIcon("Email")
        }
        Item { width: 1; height: 20 }
        PlainText {
            objectName: "emailSupportTitle"
            x: 24
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: AppTexts.resource("email_support_title", [], AppTexts.revision)
            color: AppColors.text1
            font: AppTypography.displayFont(600, 20)
        }
        Item { width: 1; height: 4 }
        PlainText {
            objectName: "emailSupportAddress"
            x: 24
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            text: root.emailState.emailLink
            color: AppColors.text1SemiTransparent
            font: AppTypography.mainFont(700, 16)
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
        }
        SecondaryButton {
            objectName: "emailSupportCopy"
            width: parent.width
            modifier: AppButtonsDefaults.modifier({ leftPadding: 24, rightPadding: 24, topPadding: 20, fixedHeight: 46 })
            text: AppTexts.resource("action_copy_support_email", [], AppTexts.revision)
            onClicked: if (root.actions) root.actions.copy()
        }
        PrimaryButton {
            objectName: "emailSupportOpen"
            width: parent.width
            modifier: AppButtonsDefaults.modifier({ leftPadding: 24, rightPadding: 24, topPadding: 12, bottomPadding: 24,
                                                    fixedHeight: 46 })
            text: AppTexts.resource("main_support_contact_via_email", [], AppTexts.revision)
            onClicked: if (root.actions) root.actions.openEmail()
        }
    }
}
