import QtQuick
import Tanvex.Ui.Share.Instructions

// The share-instructions pop-up of the pop-up slot, drawn with its view model.
ShareInstructionsUI {
    id: root

    required property ShareInstructionsVM vm

    instructionsState: vm.state
    onClose: root.vm.close()
    onShareInvitation: root.vm.shareInvitation()
    onCopyInvitationText: root.vm.copyInvitationText()
}
