import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets as Widgets
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Settings.Components
import Tanvex.Ui.Settings.Platform

// The platform's rows of the settings screen: "Run on Startup" with its description, the power
// icon and the switch, drawn as a settings row that opens its group (round top, square bottom).
// A tap on the row and a change of the switch each toggle the stored value once (the switch's own
// new value is not used).
//   PlatformSettingsItems { width: parent.width; vm: root.vm.platformSettings }
SettingsItem {
    id: root

    required property PlatformSettingsVM vm
    // The last state stays while the screen leaves after its view model has ended.
    readonly property ViewModelValue shown: ViewModelValue { vm: root.vm }

    objectName: "runOnStartUpRow"
    title: AppTexts.resource("settings_run_on_launch_title", [], AppTexts.revision)
    description: AppTexts.resource("settings_run_on_launch_description", [], AppTexts.revision)
    icon: PlatformSettingsIcons.power()
    iconPadding: 8
    roundBottom: false
    roundTop: true
    clickAction: () => root.vm.toggleRunOnMain()
    trailingContent: Component {
        Widgets.Switch {
            objectName: "runOnStartUpSwitch"
            checked: root.shown.value ? root.shown.value.runOnStartUpEnabled : false
            onCheckedChange: root.vm.toggleRunOnMain()
        }
    }
}
