import QtQuick
import Tanvex.Ui.Vpn
import Tanvex.Ui.Vpn.Viewmodels

// The main connect screen for its view model (the desktop layout).
//   VPNScreen { anchors.fill: parent; vm: connectScreenVM }
MainScreen {
    required property VPNVM vm

    model: vm
}
