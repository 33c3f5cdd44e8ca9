import QtQuick
import Tanvex.Presentation.Auth.HasLogin
import Tanvex.Ui.Auth

// The account-exists pop-up of a view model.
HasAccountUI {
    id: root

    required property HasAccountVM vm

    onAction: (name) => {
        if (name === "SignIn")
            root.vm.signIn()
        else if (name === "SignUp")
            root.vm.signUp()
        else
            root.vm.close()
    }
}
