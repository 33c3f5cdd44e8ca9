import QtQuick
import Tanvex.Ui.Faq
import Tanvex.Ui.Faq.Viewmodels

// The FAQ screen of a FaqVM: its questions, every button's action sent to the view model.
//   FaqScreen { vm: faqVM }
FaqUI {
    id: root

    required property FaqVM vm

    uiState: vm ? vm.state : null
    sendAction: action => root.vm.send(action)
}
