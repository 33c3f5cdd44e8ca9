import QtQuick
import Tanvex.Ui.Account.Account
import Tanvex.Ui.Account.ChangeLanguage

// The account screen of an AccountVM: its sections under the toolbar with the language switcher.
//   AccountScreen { vm: accountVM }
AppVerticalLayoutWithLanguagePopover {
    id: root

    required property AccountVM vm

    toolbarState: vm ? vm.state.toolbar : null
    languageVM: vm ? vm.changeLanguageVM : null

    AccountUI {
        objectName: "accountUI"
        accountState: root.vm ? root.vm.state : null
        onAccountAction: action => root.vm.send(action)
    }
}
