import QtQuick
import Tanvex.App.Widgets.Tabs
import Tanvex.Ui.Servers.Countries

// The General / VIP tab row of the countries screen: a click selects the clicked tab.
AppTabs {
    required property var uiState
    required property ServerCountriesVM vm

    tabs: uiState.tabs
    onTabClick: (tab) => vm.changeTab(tab.type)
}
