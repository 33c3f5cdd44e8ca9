import QtQuick
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Servers.PersonalServers

// The personal servers screen of its view model.
PersonalServersUI {
    id: screen

    // The last state stays while the screen leaves after its view model has ended.
    readonly property ViewModelValue shown: ViewModelValue { vm: screen.vm }

    uiState: shown.value
}
