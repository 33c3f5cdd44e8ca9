import QtQuick
import Tanvex.Ui.Vpn
import Tanvex.Ui.Vpn.Viewmodels

// Draws the view model's state, redrawn on every change, and hands its actions to the view model.
ScreenUI {
    property VPNVM model: null

    uiState: model ? model.state : undefined
    actions: model
}
