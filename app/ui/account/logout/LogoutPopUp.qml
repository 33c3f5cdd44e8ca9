import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Ui.Account.Logout
import Tanvex.Ui.Menu.EmailSupport

// The sign-out pop-up of a LogoutVM, headed by the utility pop-ups' badge with the Logout icon.
//   LogoutPopUp { vm: popUpVM }
LogoutUI {
    id: root

    required property LogoutVM vm

    icon: Component { UtilityPopUpIcon { image: Images.vectorIcon("Logout") } }
    onLogoutAction: action => action === LogoutAction.Confirm ? root.vm.confirm() : root.vm.cancel()
}
