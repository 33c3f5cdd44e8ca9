import QtQuick
import Tanvex.App.Navigation.PopUp
import Tanvex.App.Texts
import Tanvex.App.Widgets
import Tanvex.Presentation.Images

// The password was restored: the check mark, the title, the text of the restoration's method,
// "Sign in" (the sign-in form for the same method over the main screen) and the close control.
PopUp {
    id: root

    required property restorationSuccessfulPopUp vm

    objectName: "restorationSuccessfulPopUp"
    image: Images.resource("ic_checkmark_circle", "common_xpl")
    // The picture in its own colours: no tint.
    imageTint: null
    title: AppTexts.resource("success_title", [], AppTexts.revision)
    description: AppTexts.resource("restore_" + vm.method.toLowerCase() + "_success_description", [],
                                   AppTexts.revision)
    primaryOption: AppTexts.resource("action_sign_in", [], AppTexts.revision)
    primaryAction: () => root.vm.onSignIn()
    closeAction: () => root.vm.onDismiss()
}
