import QtQuick
import Tanvex.Ui.Servers.PersonalServers

// The personal servers screen of its view model.
PersonalServersUI {
    uiState: vm.state
}
