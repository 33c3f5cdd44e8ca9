import QtQuick
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Menu.Social

// The social-media pop-up of the pop-up slot, drawn from `vm`: its channel, its QR picture as it
// arrives, and its three functions.
//   AppSocialMediaPopUp { vm: child.viewModel }
AppSocialMediaUI {
    id: root

    required property AppSocialMediaVM vm

    // The channel and the picture stay while the pop-up fades out after its view model has ended.
    readonly property ViewModelValue shownType: ViewModelValue { vm: root.vm; name: "type" }
    readonly property ViewModelValue shownQrCode: ViewModelValue { vm: root.vm; name: "qrCode" }

    type: shownType.value
    qrCode: shownQrCode.value
    dismissAction: () => root.vm.onDismiss()
    openAction: () => root.vm.onOpenClick()
    copyAction: (text) => root.vm.onCopyClick(text)
}
