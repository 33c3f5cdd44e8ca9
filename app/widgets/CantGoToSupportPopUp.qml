import QtQuick
import Tanvex.App.Navigation.PopUp
import Tanvex.App.Texts
import Tanvex.Presentation.Images

// Right after connecting: wait for the network to be configured before contacting support. Its
// option and its close control both call `vm.onDismiss()`.
PopUp {
    id: root

    required property cantGoToSupportPopUp vm

    image: Images.vectorIcon("Error")
    title: AppTexts.resource("cant_use_support_title", [], AppTexts.revision)
    description: AppTexts.resource("cant_use_support_description", [], AppTexts.revision)
    primaryOption: AppTexts.resource("action_close", [], AppTexts.revision)
    primaryAction: () => root.vm.onDismiss()
    closeAction: () => root.vm.onDismiss()
}
