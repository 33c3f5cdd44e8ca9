import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets
import Tanvex.Presentation.Images
import Tanvex.Ui.Main.PopUps.Update

// The prompt of an optional update: "Update now", or "Later" and the close control, which both
// leave it without updating.
PopUp {
    id: root

    required property UpdateVM vm

    image: Images.vectorIcon("Update")
    imageTint: null
    title: AppTexts.resource("regular_update_title", [], AppTexts.revision)
    description: AppTexts.resource("regular_update_description", [], AppTexts.revision)
    primaryOption: AppTexts.resource("regular_update_primary", [], AppTexts.revision)
    primaryAction: () => root.vm.update()
    secondaryOption: AppTexts.resource("regular_update_secondary", [], AppTexts.revision)
    closeAction: () => root.vm.later()
}
