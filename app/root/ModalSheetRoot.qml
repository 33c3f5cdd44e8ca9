import QtQuick
import Tanvex.App.Root
import Tanvex.Presentation.Modal

// The modal-sheet slot in a bottom sheet. A requested modal is shown at once and the sheet slides
// in; when the slot empties the sheet slides out and only then lets its content go. A close by the
// user (a drag, a tap above it) empties the slot. A modal replaced by another switches the content
// at once and slides in again.
Item {
    id: root

    required property CNRootVM vm
    required property ChildUIProvider childUIProvider
    // The modal the sheet draws: follows the slot, kept while the sheet slides out.
    property var shownModal: null
    readonly property var requested: vm.modal

    ModalSheetState {
        id: sheetState
        onHidden: {
            root.vm.modalSheetHidden()
            if (root.requested === null) {
                root.shownModal = null
            }
        }
    }

    function follow() {
        if (root.requested !== null) {
            root.shownModal = root.requested
            sheetState.requestShow()
        } else {
            sheetState.requestHide()
        }
    }
    onRequestedChanged: follow()
    Component.onCompleted: follow()

    ModalSheet {
        objectName: "modalSheet"
        anchors.fill: parent
        visible: root.shownModal !== null
        sheetState: sheetState
        content: Component {
            ModalSheetContent {
                child: root.shownModal
                provider: root.childUIProvider
            }
        }
    }
}
