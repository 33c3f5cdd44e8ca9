import QtQuick
import Tanvex.Presentation.Theme

// The app's tab row across the width it is given (AndroidAppTabs). `color` is accepted for the
// screens that name a backdrop (bg1 unless given); the row itself stays transparent.
//   AppTabs { width: parent.width; tabs: vm.state.tabs; onTabClick: (tab) => vm.selectTab(tab.type) }
AndroidAppTabs {
    property color color: AppColors.bg1
}
