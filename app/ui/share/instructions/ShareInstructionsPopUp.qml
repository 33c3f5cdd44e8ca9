import QtQuick
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Share.Instructions

// The share-instructions pop-up of the pop-up slot, drawn with its view model.
ShareInstructionsUI {
    id: root

    required property ShareInstructionsVM vm

    // The last state stays while the pop-up fades out after its view model has ended.
    readonly property ViewModelValue shown: ViewModelValue { vm: root.vm }

    instructionsState: shown.value
    onClose: root.vm.close()
    onShareInvitation: root.vm.shareInvitation()
    onCopyInvitationText: root.vm.copyInvitationText()
}
