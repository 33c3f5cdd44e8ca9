import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.Ui.Menu.Viewmodels

// The drawer content of the root: the menu of `vm`'s state, every tap sent to `vm`, on the
// host's background (bg1).
//   AppMenu { vm: rootVm.menu; anchors.fill: parent }
MenuUI {
    id: root

    required property MenuVM vm

    menuState: vm.state
    actions: vm
    backgroundColor: AppColors.bg1
}
