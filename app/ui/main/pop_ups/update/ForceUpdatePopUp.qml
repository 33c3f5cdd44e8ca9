import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets
import Tanvex.Presentation.Images
import Tanvex.Ui.Main.PopUps.Update

// The prompt of a forced update: it has no close control, so it is left only by updating. Its
// second option copies the support e-mail (macOS) or opens support, with the unread support
// messages on it; a TV shows only "Update now".
PopUp {
    id: root

    required property UpdateVM vm

    image: Images.vectorIcon("Update")
    imageTint: null
    title: AppTexts.resource("force_update_title", [], AppTexts.revision)
    description: AppTexts.resource("force_update_description", [], AppTexts.revision)
    primaryOption: AppTexts.resource("force_update_primary", [], AppTexts.revision)
    primaryAction: () => root.vm.update()
    secondaryOption: root.vm.supportOptionKey !== "" ? AppTexts.resource(root.vm.supportOptionKey, [], AppTexts.revision)
                                                     : null
    secondaryAction: () => root.vm.supportOption()
    secondaryOptionBadge: Component {
        Item {
            SupportUnreadCount {
                count: root.vm.state.unreadCount
                size: 18
                transform: Translate { x: 5; y: -5 }
            }
        }
    }
}
