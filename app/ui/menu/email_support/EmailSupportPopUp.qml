import QtQuick
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Menu.EmailSupport

// The e-mail support pop-up of the pop-up slot: `vm`'s state, every tap sent to `vm`.
//   EmailSupportPopUp { vm: child.viewModel }
EmailSupportUI {
    id: root

    required property EmailSupportVM vm

    // The last state stays while the pop-up fades out after its view model has ended.
    readonly property ViewModelValue shown: ViewModelValue { vm: root.vm }

    emailState: shown.value
    actions: vm
}
