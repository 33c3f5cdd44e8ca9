import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.App.Widgets.Buttons
import Tanvex.Ui.Account.Logout

// Confirm: 24 dp under the explanation, 48 dp high; on a television it takes the focus when the
// pop-up opens.
PrimaryButton {
    id: root

    signal logoutAction(int action)

    objectName: "logoutConfirm"
    text: AppTexts.resource("account_logout_confirm", [], AppTexts.revision)
    modifier: AppButtonsDefaults.modifier({ topPadding: 24, fixedHeight: 48 })
    TvFocus.tvInitialFocus: true
    onClicked: root.logoutAction(LogoutAction.Confirm)
}
