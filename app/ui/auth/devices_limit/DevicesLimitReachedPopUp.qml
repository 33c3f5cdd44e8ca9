import QtQuick
import Tanvex.Presentation.Auth.DeviceLimit
import Tanvex.Ui.Auth

// The device-limit pop-up of a view model: its state and its actions.
DevicesLimitReachedPopUpUI {
    id: root

    required property DevicesLimitReachedVM vm

    popUpState: vm !== null ? vm.state : null
    onAction: (name) => {
        if (name === "ManageDevices")
            root.vm.manageDevices()
        else if (name === "Close")
            root.vm.close()
    }
}
