import QtQuick
import Tanvex.Ui.Servers.Countries
import Tanvex.Ui.Tv

// The countries screen on a television: the General / VIP tabs and the countries of the current
// tab, led by the optimal row on the General tab.
//   TVServerCountriesScreen { anchors.fill: parent; vm: countriesVM }
TVServersList {
    id: root

    required property ServerCountriesVM vm
    readonly property var uiState: vm.state

    title: uiState.toolbar.title
    tabs: uiState.tabs
    optimalItem: uiState.optimalItem
    items: uiState.countryRows
    onTabClick: (type) => root.vm.changeTab(type)
    onOptimalClick: root.vm.selectOptimalServer()
    onItemClick: (item) => root.vm.selectCountry(item)
}
