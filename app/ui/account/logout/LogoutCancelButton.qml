import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets.Buttons
import Tanvex.Ui.Account.Logout

// Cancel: 12 dp under Confirm, 48 dp high.
SecondaryButton {
    id: root

    signal logoutAction(int action)

    objectName: "logoutCancel"
    text: AppTexts.resource("account_logout_cancel", [], AppTexts.revision)
    modifier: AppButtonsDefaults.modifier({ topPadding: 12, fixedHeight: 48 })
    onClicked: root.logoutAction(LogoutAction.Cancel)
}
