import QtQuick
import Tanvex.App.Navigation.PopUp
import Tanvex.App.Texts
import Tanvex.Presentation.Images

// Settings changed while connected apply after reconnecting. "Got It" and the close control call
// `vm.onDismiss()`.
PopUp {
    id: root

    required property reconnectReminderPopUp vm

    image: Images.resource("ic_warning", "common_xpl")
    // The picture in its own colours: no tint.
    imageTint: null
    title: AppTexts.resource("vpn_reconnect_popup_title", [], AppTexts.revision)
    description: AppTexts.resource("vpn_reconnect_popup_message", [], AppTexts.revision)
    primaryOption: AppTexts.resource("action_got_it", [], AppTexts.revision)
    closeAction: () => root.vm.onDismiss()
}
