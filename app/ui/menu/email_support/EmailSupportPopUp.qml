import QtQuick
import Tanvex.Ui.Menu.EmailSupport

// The e-mail support pop-up of the pop-up slot: `vm`'s state, every tap sent to `vm`.
//   EmailSupportPopUp { vm: child.viewModel }
EmailSupportUI {
    id: root

    required property EmailSupportVM vm

    emailState: vm.state
    actions: vm
}
