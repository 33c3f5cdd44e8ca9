import QtQuick
import Tanvex.App.Navigation.PopUp
import Tanvex.App.Texts
import Tanvex.App.Widgets
import Tanvex.Presentation.Images

// The VPN permission was not granted: accept the system's prompt after pressing Connect.
PopUp {
    id: root

    required property permissionDeniedPopUp vm

    image: Images.vectorIcon("AccessDenied")
    imageTint: null
    title: AppTexts.resource("permission_denied_title", [], AppTexts.revision)
    description: AppTexts.resource("permission_denied_description", [], AppTexts.revision)
    primaryOption: AppTexts.resource("action_close", [], AppTexts.revision)
    primaryAction: () => root.vm.onDismiss()
    closeAction: () => root.vm.onDismiss()
}
