import QtQuick
import Tanvex.App.Layout
import Tanvex.Presentation.Theme
import Tanvex.Ui.Servers.Components
import Tanvex.Ui.Servers.CountryServers

// The servers (cities) of one country for `uiState`: the toolbar on bg2 with its divider always
// shown, then one row per server, in the order given.
AppVerticalLayout {
    id: root

    required property var uiState
    required property CountryServersVM vm

    toolbarState: uiState.toolbar
    barColor: AppColors.bg2
    withTopDivider: true
    content: Component {
        MobileAppPullToRefreshBox {
            id: box
            required property paddingValues innerPadding

            refreshing: root.uiState.isLoading
            indicatorTopOffset: innerPadding.top
            onRefresh: root.vm.refresh()

            ListView {
                objectName: "countryServersList"
                anchors.fill: parent
                // The bars' heights as the list's own space above and below its rows; until the
                // user scrolls it stays at its start when they change.
                topMargin: box.innerPadding.top
                bottomMargin: box.innerPadding.bottom
                property bool userMoved: false
                onMovementStarted: userMoved = true
                onTopMarginChanged: if (!userMoved) contentY = originY - topMargin
                onOriginYChanged: if (!userMoved) contentY = originY - topMargin
                boundsBehavior: Flickable.StopAtBounds
                model: root.uiState.servers
                delegate: ServerOptionItemUI {
                    required property var modelData
                    required property int index
                    objectName: "serverRow_" + modelData.id
                    width: ListView.view.width
                    item: modelData
                    isFirst: index === 0
                    isLast: index === ListView.view.count - 1
                    onClicked: root.vm.selectServer(modelData.id)
                }
            }
        }
    }
}
