import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets
import Tanvex.Presentation.Images

// The device-limit pop-up: the warning, the title, the state's description, "Manage devices"
// and the close control; it reports "ManageDevices" or "Close".
PopUp {
    id: root

    // A DevicesLimitReachedState.
    required property var popUpState

    signal action(string name)

    objectName: "devicesLimitReachedPopUp"
    image: Images.resource("ic_warning", "common_xpl")
    // The picture in its own colours: no tint.
    imageTint: null
    title: AppTexts.resource("devices_limit_reached_title", [], AppTexts.revision)
    description: popUpState !== null ? AppTexts.text(popUpState.description, AppTexts.revision) : ""
    primaryOption: AppTexts.resource("devices_limit_manage_button", [], AppTexts.revision)
    primaryAction: () => root.action("ManageDevices")
    closeAction: () => root.action("Close")
}
