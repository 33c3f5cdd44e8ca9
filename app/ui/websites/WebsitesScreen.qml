import QtQuick
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Websites
import Tanvex.Ui.Websites.Viewmodels

// The website shortcuts screen of a view model: its state, drawn by WebsitesUI, which sends the
// actions back to it.
//   WebsitesScreen { anchors.fill: parent; vm: websitesVm }
Item {
    id: root

    required property WebsitesVM vm
    // The last state stays while the screen leaves after its view model has ended.
    readonly property ViewModelValue shown: ViewModelValue { vm: root.vm }

    WebsitesUI {
        anchors.fill: parent
        uiState: root.shown.value
        vm: root.vm
    }
}
