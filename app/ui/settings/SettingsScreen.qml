import QtQuick
import Tanvex.Ui.Settings
import Tanvex.Ui.Settings.Platform

// The settings screen of the screen stack: `vm`'s state, the platform's rows of its child, every
// toggle sent to `vm`.
//   SettingsScreen { vm: entry.viewModel }
SettingsUI {
    id: root

    required property SettingsVM vm

    uiState: vm.state
    platformItems: Component { PlatformSettingsItems { vm: root.vm.platformSettings } }
    onSettingsAction: action => root.vm.send(action)
}
