import QtQuick
import Tanvex.App.Ui.Support.NewMessage

// The new-message pop-up of the pop-up slot, drawn with its view model.
SupportNewMessageUI {
    id: root

    required property SupportNewMessageVM vm

    sendAction: (action) => root.vm.send(action)
}
