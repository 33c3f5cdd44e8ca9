import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Ui.Support.NewMessage
import Tanvex.App.Widgets
import Tanvex.Presentation.Images

// The new-message pop-up's layout: the new-message icon, the title and the description, one
// button that opens support and a close control. Each tap goes to `sendAction` with its kind.
PopUp {
    id: root

    // function(SupportNewMessageVM.Action)
    required property var sendAction

    image: Images.vectorIcon("NewMessage")
    imageTint: null
    title: AppTexts.resource("support_new_message_title", [], AppTexts.revision)
    description: AppTexts.resource("support_new_message_description", [], AppTexts.revision)
    primaryOption: AppTexts.resource("support_new_message_button", [], AppTexts.revision)
    primaryAction: () => root.sendAction(SupportNewMessageVM.OpenSupport)
    closeAction: () => root.sendAction(SupportNewMessageVM.Close)
}
