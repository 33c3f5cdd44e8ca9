import QtQuick
import Tanvex.App.Navigation.PopUp
import Tanvex.App.Texts
import Tanvex.Presentation.Images

// A success message with the texts of its request; its button and close control call
// `vm.onDismiss()`.
PopUp {
    id: root

    required property successPopUp vm

    image: Images.resource("ic_checkmark_circle", "common_xpl")
    // The picture in its own colours: no tint.
    imageTint: null
    title: AppTexts.text(vm.title, AppTexts.revision)
    description: AppTexts.text(vm.description, AppTexts.revision)
    primaryOption: AppTexts.text(vm.buttonText, AppTexts.revision)
    closeAction: () => root.vm.onDismiss()
}
