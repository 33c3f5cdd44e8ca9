import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets
import Tanvex.Presentation.Images

// This device already has an account: sign in ("SignIn"), register all the same ("SignUp"), or
// close ("Close").
PopUp {
    id: root

    signal action(string name)

    objectName: "hasAccountPopUp"
    image: Images.resource("ic_warning", "common_xpl")
    // The picture in its own colours: no tint.
    imageTint: null
    title: AppTexts.resource("sign_up_account_exists_title", [], AppTexts.revision)
    description: AppTexts.resource("sign_up_account_exists_description", [], AppTexts.revision)
    primaryOption: AppTexts.resource("sign_up_account_exists_sign_in", [], AppTexts.revision)
    secondaryOption: AppTexts.resource("sign_up_account_exists_sign_up", [], AppTexts.revision)
    primaryAction: () => root.action("SignIn")
    secondaryAction: () => root.action("SignUp")
    closeAction: () => root.action("Close")
}
