import QtQuick
import Tanvex.App.Loading
import Tanvex.App.Root
import Tanvex.App.Snackbar
import Tanvex.Presentation.Navigation

// The whole window of the shipped flavour, bottom to top: the screen stack with the side menu,
// the modal sheet, the accent bubble, the pop-up layer (the loading indication just below it,
// or just above it when the loading started after the shown pop-up last changed) and the
// snackbar.
AppTheme {
    id: root

    required property CNRootVM vm
    required property ChildUIProvider childUIProvider

    objectName: "cnRootUI"

    LoadingBox {
        objectName: "rootLoadingBox"
        anchors.fill: parent
        loadingInfo: root.vm.loadingInfo
        isOnTop: root.vm.loadingOnTop
        popUps: PopUpLayer {
            objectName: "popUpLayer"
            anchors.fill: parent
            child: root.vm.popUp
            outsideDismissable: root.vm.popUpOutsideDismissable
            content: Component {
                PopUpContent {
                    provider: root.childUIProvider
                    availableWidth: root.width
                }
            }
            onDismiss: root.vm.closePopUp()
        }

        MainRoot {
            objectName: "mainRoot"
            anchors.fill: parent
            vm: root.vm
            childUIProvider: root.childUIProvider
            popUpShown: root.vm.popUp !== null
        }
        ModalSheetRoot {
            objectName: "modalSheetRoot"
            anchors.fill: parent
            vm: root.vm
            childUIProvider: root.childUIProvider
        }
        AccentMessage {
            objectName: "accentMessage"
            anchors.fill: parent
            vm: root.vm
        }
    }

    SnackBar {
        objectName: "snackBar"
        anchors.fill: parent
        snackBarInfo: root.vm.snackBar
    }
}
