import QtQuick
import Tanvex.Ui.Account.Logout

// The sign-out pop-up of a LogoutVM.
//   LogoutPopUp { vm: popUpVM }
LogoutUI {
    id: root

    required property LogoutVM vm

    onLogoutAction: action => action === LogoutAction.Confirm ? root.vm.confirm() : root.vm.cancel()
}
