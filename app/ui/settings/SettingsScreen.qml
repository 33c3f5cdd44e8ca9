import QtQuick
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Settings
import Tanvex.Ui.Settings.Platform

// The settings screen of the screen stack: `vm`'s state, the platform's rows of its child, every
// toggle sent to `vm`.
//   SettingsScreen { vm: entry.viewModel }
SettingsUI {
    id: root

    required property SettingsVM vm

    // The last state and rows stay while the screen leaves after its view model has ended.
    readonly property ViewModelValue shown: ViewModelValue { vm: root.vm }
    readonly property ViewModelValue shownPlatformSettings: ViewModelValue { vm: root.vm; name: "platformSettings" }

    uiState: shown.value
    platformItems: Component { PlatformSettingsItems { vm: root.shownPlatformSettings.value } }
    onSettingsAction: action => root.vm.send(action)
}
