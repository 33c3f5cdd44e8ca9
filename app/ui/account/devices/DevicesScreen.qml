import QtQuick
import Tanvex.Ui.Account.Devices

// The devices screen of a DevicesVM.
//   DevicesScreen { vm: devicesVM }
DevicesUI {
    id: root

    required property DevicesVM vm

    devicesState: vm ? vm.state : null
    onDeleteDevice: id => root.vm.deleteDevice(id)
}
