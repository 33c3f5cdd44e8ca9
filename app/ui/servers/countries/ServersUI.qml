import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Servers.Components
import Tanvex.Ui.Servers.Countries

// The countries screen for `uiState`: the toolbar and the tabs on bg2, then the list on bg1 —
// the personal servers' entry, the optimal row (General tab only, on black), the
// "SERVER LOCATIONS" caption and one row per country of the current tab. Another tab slides the
// list in from its side (0.2 of the width, 450 ms); any other change is shown in place.
AppVerticalLayout {
    id: root

    required property var uiState
    required property ServerCountriesVM vm

    toolbarState: uiState.toolbar
    barColor: AppColors.bg2
    topExtraContent: Component {
        ServerTabs {
            objectName: "serverTabs"
            width: root.width
            uiState: root.uiState
            vm: root.vm
        }
    }
    content: Component {
        AnimatedContent {
            id: tabContent
            objectName: "serversTabContent"
            required property paddingValues innerPadding

            targetState: root.uiState
            contentKey: (s) => s.tabKey
            transitionFor: (s) => s.tabTransition
            delegateProperties: ({ innerPadding: Qt.binding(() => tabContent.innerPadding) })
            delegate: Component {
                MobileAppPullToRefreshBox {
                    id: box
                    required property var contentState
                    required property paddingValues innerPadding

                    anchors.fill: parent
                    refreshing: contentState.isLoading
                    indicatorTopOffset: innerPadding.top
                    onRefresh: root.vm.refresh()

                    Rectangle {
                        anchors.fill: parent
                        color: AppColors.bg1
                    }
                    ListView {
                        objectName: "serversList"
                        anchors.fill: parent
                        // The bars' heights as the list's own space, so that it starts under
                        // them and scrolls beneath; until the user scrolls it stays at its start
                        // when they change.
                        topMargin: box.innerPadding.top
                        bottomMargin: box.innerPadding.bottom + 8
                        property bool userMoved: false
                        onMovementStarted: userMoved = true
                        onTopMarginChanged: if (!userMoved) contentY = originY - topMargin
                        onOriginYChanged: if (!userMoved) contentY = originY - topMargin
                        boundsBehavior: Flickable.StopAtBounds
                        model: box.contentState.countryRows
                        header: Column {
                            width: ListView.view ? ListView.view.width : 0

                            Loader {
                                active: !!box.contentState.personalItem
                                width: parent.width
                                sourceComponent: PersonalServerOptionUI {
                                    objectName: "personalServersRow"
                                    width: parent ? parent.width : 0
                                    item: box.contentState.personalItem
                                    onClicked: root.vm.selectPersonalServers()
                                }
                            }
                            Loader {
                                active: !!box.contentState.optimalItem
                                width: parent.width
                                sourceComponent: ServerOptionItemUI {
                                    objectName: "optimalRow"
                                    width: parent ? parent.width : 0
                                    item: box.contentState.optimalItem
                                    isFirst: true
                                    isLast: true
                                    rowColor: AppColors.black
                                    onClicked: root.vm.selectOptimalServer()
                                }
                            }
                            SectionHeader {
                                objectName: "serversSectionHeader"
                                width: parent.width
                                text: AppTexts.resource("servers_locations", [], AppTexts.revision)
                            }
                        }
                        delegate: ServerOptionItemUI {
                            required property var modelData
                            required property int index
                            objectName: "countryRow_" + modelData.id
                            width: ListView.view.width
                            item: modelData
                            isFirst: index === 0
                            isLast: index === ListView.view.count - 1
                            flushEdges: true
                            onClicked: root.vm.selectCountry(modelData)
                        }
                    }
                }
            }
        }
    }
}
