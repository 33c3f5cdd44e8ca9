import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Widgets.Tabs
import Tanvex.App.Widgets.Toolbar
import Tanvex.Presentation.Accent
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Presentation.ViewModel
import Tanvex.Ui.Share

// The share screen for `vm` (a ShareVM or its preview): the toolbar, whose info button the
// affiliate bubble points at, the programme tabs on bg2 under it, and the content on the
// "share_bg" picture: the tab's picture taking what height is left, the card and the buttons.
// Nothing scrolls. Every tap goes to the view model; the bubble's anchor is measured when the
// view model asks for it (AffiliateInstructionRequest) and sent back.
AppVerticalLayout {
    id: root

    property var vm: null
    readonly property var shareState: vm ? vm.state : null
    // The card's switch between the tabs' contents.
    readonly property Item cardSwitch: internal.content ? internal.content.cardSwitch : null

    objectName: "shareScreen"
    toolbarState: shareState ? shareState.toolbar : null
    toolbarUI: Component {
        ToolbarUI {
            id: bar
            width: root.width

            AccentInfoReplier {
                id: replier
                objectName: "shareAccentReplier"
                target: bar.trailingSlot.button
                onReplied: root.vm.affiliateInstructionAccentReady(replier)
            }
            EventsCollector {
                source: root.vm
                onReceived: (event) => {
                    if (event === "AffiliateInstructionRequest")
                        replier.request()
                }
            }
        }
    }
    topExtraContent: Component {
        AppTabs {
            objectName: "shareTabs"
            width: root.width
            tabs: root.shareState ? root.shareState.tabs : []
            color: AppColors.bg2
            onTabClick: (tab) => root.vm.selectTab(tab.type)
        }
    }
    content: Component {
        Item {
            id: area
            objectName: "shareContent"

            required property paddingValues innerPadding
            readonly property Item cardSwitch: card.contentSwitch
            Component.onCompleted: internal.content = area

            DataImage {
                objectName: "shareBackground"
                anchors.fill: parent
                imageData: Images.resource("share_bg", "common_xpl")
                contentScale: DataImage.FillWidth
                verticalBias: -1
            }

            Column {
                id: column
                width: parent.width

                Item { width: 1; height: area.innerPadding.top }
                ShareImage {
                    objectName: "shareImage"
                    width: column.width
                    height: Math.max(0, area.height - area.innerPadding.top - area.innerPadding.bottom
                                        - card.height - buttons.height)
                    tab: root.shareState ? root.shareState.selectedTab : 1
                }
                ShareCard {
                    id: card
                    anchors.horizontalCenter: parent.horizontalCenter
                    shareState: root.shareState
                    vm: root.vm
                }
                Column {
                    id: buttons
                    objectName: "shareButtons"
                    width: column.width
                    topPadding: 16

                    MainOptionButton {
                        width: parent.width
                        affiliate: root.shareState ? root.shareState.affiliateSelected : true
                        onClicked: root.vm.mainOption()
                    }
                    SecondaryOptionButton {
                        width: parent.width
                        shown: root.shareState ? !root.shareState.affiliateSelected : false
                        onClicked: root.vm.shareQR()
                    }
                }
                Item { width: 1; height: area.innerPadding.bottom }
            }
        }
    }

    QtObject {
        id: internal
        property Item content: null
    }
}
