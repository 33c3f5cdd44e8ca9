import QtQuick
import Tanvex.Ui.Menu.Social

// The social-media pop-up of the pop-up slot, drawn from `vm`: its channel, its QR picture as it
// arrives, and its three functions.
//   AppSocialMediaPopUp { vm: child.viewModel }
AppSocialMediaUI {
    id: root

    required property AppSocialMediaVM vm

    type: vm.type
    qrCode: vm.qrCode
    dismissAction: () => root.vm.onDismiss()
    openAction: () => root.vm.onOpenClick()
    copyAction: (text) => root.vm.onCopyClick(text)
}
