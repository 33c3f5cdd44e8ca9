import QtQuick
import Tanvex.Ui.Servers.CountryServers
import Tanvex.Ui.Tv

// One country's servers on a television: the title and the rows, without tabs or an optimal row.
//   TVCountryServersScreen { anchors.fill: parent; vm: countryServersVM }
TVServersList {
    id: root

    required property CountryServersVM vm

    title: vm.state.toolbar.title
    items: vm.state.servers
    onItemClick: (item) => root.vm.selectServer(item.id)
}
