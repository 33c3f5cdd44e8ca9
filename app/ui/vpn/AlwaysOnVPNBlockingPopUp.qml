import QtQuick
import Tanvex.App.Navigation.PopUp
import Tanvex.App.Texts
import Tanvex.App.Widgets
import Tanvex.Presentation.Images

// Another VPN that stays always on blocks the connection: go to the VPN settings, or close.
PopUp {
    id: root

    required property alwaysOnVPNBlockingPopUp vm

    image: Images.vectorIcon("VPNAlwaysOnLock")
    imageTint: null
    title: AppTexts.resource("always_on_title", [], AppTexts.revision)
    description: AppTexts.resource("always_on_description", [], AppTexts.revision)
    primaryOption: AppTexts.resource("always_on_primary", [], AppTexts.revision)
    primaryAction: () => root.vm.onSettings()
    secondaryOption: AppTexts.resource("action_close", [], AppTexts.revision)
    secondaryAction: () => root.vm.onDismiss()
    closeAction: () => root.vm.onDismiss()
}
