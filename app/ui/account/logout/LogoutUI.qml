import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Theme.Accent
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.Logout

// The sign-out confirmation on the pop-up panel: the close control (desktop) or a 24 dp gap
// (television), the icon badge, the question (20 dp, semi-bold, display font, text1), the
// explanation (16 dp, bold, text1 at 65 %, line height 1 em), then Confirm and Cancel, 48 dp high
// and 24 dp in from the sides, 24 dp under the panel's content. Every decision leaves as
// `logoutAction` (a LogoutAction value).
//   LogoutUI { onLogoutAction: action => ... }
PopUpBg {
    id: root

    // The icon badge over the question (the utility pop-ups' badge with the Logout icon).
    property Component icon: null

    signal logoutAction(int action)

    height: column.height

    Column {
        id: column
        objectName: "logoutContent"
        width: root.width
        bottomPadding: 24

        Item {
            objectName: "logoutTop"
            width: parent.width
            height: AppIdentity.isTv ? 24 : close.height + 24

            CloseButton {
                id: close
                objectName: "logoutClose"
                visible: !AppIdentity.isTv
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                onClicked: root.logoutAction(LogoutAction.Cancel)
            }
        }
        Loader {
            objectName: "logoutIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            sourceComponent: root.icon
        }
        PlainText {
            objectName: "logoutTitle"
            x: 24
            width: parent.width - 48
            topPadding: 20
            text: AppTexts.resource("account_logout_title", [], AppTexts.revision)
            color: AppColors.text1
            font: AppTypography.displayFont(600, 20)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "logoutDescription"
            x: 24
            width: parent.width - 48
            topPadding: 8
            text: AppTexts.resource("account_logout_description", [], AppTexts.revision)
            color: AppColors.text1SemiTransparent
            font: AppTypography.mainFont(700, 16)
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        LogoutButton {
            x: 24
            width: parent.width - 48
            onLogoutAction: action => root.logoutAction(action)
        }
        LogoutCancelButton {
            x: 24
            width: parent.width - 48
            onLogoutAction: action => root.logoutAction(action)
        }
    }
}
