import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Share

// The card of the selected tab: as wide as the content width rule gives with 16 dp of side
// padding and at most 450 dp, a 24 dp rounded bg2 box with a 1 dp bg3 outline. Inside, 20 dp
// from every side, the tab's title, its three steps and, on the Affiliate tab, the support
// hint. Another tab's content slides in from its side (towards the left for Affiliate, the
// second tab) while the old one leaves, both shrunken and dimmed on the way; the card's height
// follows. A change that keeps the tab (a new code) redraws the content in place.
Item {
    id: root

    property var shareState: null
    property var vm: null
    readonly property Item contentSwitch: tabSwitch
    readonly property real fixedWidth: SizeAdaptive.contentWidthWith(Density.screenSize, 16, 450)
    // ShareState.Tab: 0 Share, 1 Affiliate.
    readonly property int tab: shareState ? shareState.selectedTab : 1

    objectName: "shareCard"
    width: fixedWidth >= 0 ? fixedWidth : Math.max(0, (parent ? parent.width : 0) - 32)
    height: tabSwitch.height

    // The direction is chosen before the switch starts, from the tab switched to.
    onTabChanged: {
        tabSwitch.contentTransform = Transitions.tabContentTransform(tab === 1)
        tabSwitch.targetState = tab
    }

    AppBackground {
        objectName: "shareCardBackground"
        anchors.fill: parent
        cornerRadius: 24
        fillColor: AppColors.bg2
        borderColor: AppColors.bg3
    }

    AnimatedContent {
        id: tabSwitch
        objectName: "shareCardSwitch"
        width: root.width
        height: implicitHeight
        targetState: root.tab
        contentTransform: Transitions.tabContentTransform(root.tab === 1)
        delegate: Component {
            Column {
                id: tabContent
                objectName: "shareTabContent"

                required property var contentState
                // The state while shown; the last one while leaving.
                property var shownState: root.shareState

                width: root.width
                y: parent ? Math.round((parent.height - height) / 2) : 0
                padding: 20

                Connections {
                    target: tabContent.parent
                    ignoreUnknownSignals: true
                    function onLeavingChanged() { tabContent.shownState = tabContent.shownState }
                }

                ShareTitle {
                    objectName: "shareTitle"
                    width: tabContent.width - 40
                    tab: tabContent.contentState
                }
                Repeater {
                    model: [1, 2, 3]
                    ShareInstruction {
                        required property int modelData
                        width: tabContent.width - 40
                        number: modelData
                        tab: tabContent.contentState
                        code: tabContent.shownState ? tabContent.shownState.code : ""
                        onCopy: root.vm.copyCode()
                    }
                }
                AffiliateHint {
                    objectName: "affiliateHint"
                    visible: tabContent.contentState === 1
                    width: tabContent.width - 40
                }
            }
        }
    }
}
