import QtQuick
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.OtherPlatforms

// The other-platforms screen of the screen stack: `vm`'s state, every tap sent to `vm`.
//   OtherPlatformsScreen { vm: entry.viewModel }
OtherPlatformsUI {
    id: screen

    required property OtherPlatformsVM vm
    // The last state stays while the screen leaves after its view model has ended.
    readonly property ViewModelValue shown: ViewModelValue { vm: screen.vm }

    uiState: shown.value
    actions: vm
}
