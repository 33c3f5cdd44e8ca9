import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets
import Tanvex.Presentation.Auth.DeviceLimit
import Tanvex.Presentation.Images

// The device-limit pop-up on a television: the warning, the title, what to do on the phone,
// "Retry" and "Close". It manages no devices: the user frees one elsewhere and retries here.
//   TVDevicesLimitPopUp { availableWidth: parent.width; vm: devicesLimitVM }
PopUp {
    id: root

    required property DevicesLimitReachedVM vm

    objectName: "tvDevicesLimitPopUp"
    image: Images.resource("ic_warning", "common_xpl")
    // The picture in its own colours: no tint.
    imageTint: null
    title: AppTexts.resource("devices_limit_reached_title", [], AppTexts.revision)
    description: AppTexts.resource("tv_devices_limit_description", [], AppTexts.revision)
    primaryOption: AppTexts.resource("no_internet_retry_button", [], AppTexts.revision)
    primaryAction: () => root.vm.retry()
    secondaryOption: AppTexts.resource("action_close", [], AppTexts.revision)
    secondaryAction: () => root.vm.close()
    closeAction: () => root.vm.close()
}
