import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.Presentation.Theme
import Tanvex.Ui.Servers.Components
import Tanvex.Ui.Servers.PersonalServers

// The personal servers for `uiState`: the toolbar on bg2 (its divider shown while the list can
// scroll), the "SERVER LOCATIONS" caption and one row per server, each with its expiry date.
AppVerticalLayout {
    id: root

    required property var uiState
    required property PersonalServersVM vm
    property Flickable list: null

    toolbarState: uiState.toolbar
    barColor: AppColors.bg2
    withTopDivider: list !== null && !(list.atYBeginning && list.atYEnd)
    content: Component {
        ListView {
            id: servers
            objectName: "personalServersList"
            required property paddingValues innerPadding

            // The bars' heights as the list's own space above and below it; until the user
            // scrolls it stays at its start when they change.
            topMargin: innerPadding.top
            bottomMargin: innerPadding.bottom
            property bool userMoved: false
            onMovementStarted: userMoved = true
            onTopMarginChanged: if (!userMoved) contentY = originY - topMargin
            onOriginYChanged: if (!userMoved) contentY = originY - topMargin
            boundsBehavior: Flickable.StopAtBounds
            model: root.uiState.servers
            Component.onCompleted: root.list = servers
            header: SectionHeader {
                objectName: "personalServersHeader"
                width: ListView.view ? ListView.view.width : 0
                text: AppTexts.resource("servers_locations", [], AppTexts.revision)
            }
            delegate: ServerOptionItemUI {
                required property var modelData
                required property int index
                objectName: "personalRow_" + modelData.id
                width: ListView.view.width
                item: modelData
                isFirst: index === 0
                isLast: false
                onClicked: root.vm.selectServer(modelData.id)
            }
        }
    }
}
