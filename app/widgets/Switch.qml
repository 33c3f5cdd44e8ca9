import QtQuick
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Theme

// The app's on/off switch: the kit's switch with a greenDeep track when on and bg2 when off,
// white thumb. It shows `checked` and asks for the other value with checkedChange; the owner
// stores it. (Importers of QtQuick.Controls name it through this module's qualifier.)
//   Switch { checked: vm.state.reconnect; onCheckedChange: (value) => vm.setReconnect(value) }
Item {
    id: root

    property bool checked: false
    signal checkedChange(bool value)

    implicitWidth: kitSwitch.implicitWidth
    implicitHeight: kitSwitch.implicitHeight

    CupertinoSwitch {
        id: kitSwitch
        objectName: "kitSwitch"
        checked: root.checked
        colors: CupertinoSwitchDefaults.colors({ checkedTrackColor: AppColors.greenDeep,
                                                 uncheckedTrackColor: AppColors.bg2 },
                                               CupertinoTheme.colorScheme)
        onCheckedChange: value => root.checkedChange(value)
    }
}
