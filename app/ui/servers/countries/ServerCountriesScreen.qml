import QtQuick
import Tanvex.Ui.Servers.Countries

// The countries screen of its view model.
ServersUI {
    uiState: vm.state
}
