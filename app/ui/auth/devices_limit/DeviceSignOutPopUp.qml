import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets
import Tanvex.Presentation.Images
import Tanvex.Ui.Auth

// Signing another device out: the warning, the title, the text with the device's type and name
// under it, "Confirm" and "Cancel". There is no close control.
PopUp {
    id: root

    required property DeviceSignOutVM vm

    objectName: "deviceSignOutPopUp"
    image: Images.resource("ic_warning", "common_xpl")
    // The picture in its own colours: no tint.
    imageTint: null
    title: AppTexts.resource("device_sign_out_title", [], AppTexts.revision)
    description: vm === null ? ""
                 : AppTexts.resource("device_sign_out_description", [], AppTexts.revision) + "\n\n"
                   + vm.state.deviceType + "\n" + vm.state.deviceName
    primaryOption: AppTexts.resource("device_sign_out_confirm", [], AppTexts.revision)
    secondaryOption: AppTexts.resource("action_cancel", [], AppTexts.revision)
    primaryAction: () => root.vm.confirm()
    secondaryAction: () => root.vm.cancel()
}
