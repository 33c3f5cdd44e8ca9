import QtQuick
import Tanvex.Ui.Servers.CountryServers

// One country's servers for its view model.
CountryServersUI {
    uiState: vm.state
}
