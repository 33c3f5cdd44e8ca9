import QtQuick
import Tanvex.Ui.OtherPlatforms

// The other-platforms screen of the screen stack: `vm`'s state, every tap sent to `vm`.
//   OtherPlatformsScreen { vm: entry.viewModel }
OtherPlatformsUI {
    required property OtherPlatformsVM vm

    uiState: vm.state
    actions: vm
}
