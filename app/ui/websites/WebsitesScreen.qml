import QtQuick
import Tanvex.Ui.Websites
import Tanvex.Ui.Websites.Viewmodels

// The website shortcuts screen of a view model: its state, drawn by WebsitesUI, which sends the
// actions back to it.
//   WebsitesScreen { anchors.fill: parent; vm: websitesVm }
Item {
    id: root

    required property WebsitesVM vm

    WebsitesUI {
        anchors.fill: parent
        uiState: root.vm.state
        vm: root.vm
    }
}
