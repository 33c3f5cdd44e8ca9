import QtQuick
import Tanvex.App.Layout
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Vpn
import Tanvex.Ui.Vpn.Components
import Tanvex.Ui.Vpn.Viewmodels

// The connect screen's layout: over the map backdrop the banner and the promotion, the main
// column (bubble, state art, connect button, server chip) whose gaps share the free height
// 3 : 0.5 : 3 and which scrolls when the window is too short, and the support sheet docked over
// the bottom. A bubble whose body would reach under the top section takes more of the free height
// over it, the other two gaps sharing what is left 0.5 : 3 (the column scrolls when none is left).
// Every control calls one action of `actions`.
Item {
    id: root

    property var uiState
    property VPNVM actions: null
    readonly property bool ready: uiState !== undefined && uiState !== null

    AppVerticalLayout {
        id: layout
        objectName: "connectLayout"
        anchors.fill: parent
        backgroundColor: AppColors.bg1
        toolbarState: root.ready ? root.uiState.toolbar : null

        content: Component {
            Item {
                id: area

                required property paddingValues innerPadding
                readonly property real topInset: innerPadding.top

                MapBackground {
                    anchors.fill: parent
                }
                Flickable {
                    id: mainColumn
                    objectName: "mainColumn"
                    z: 0
                    anchors.fill: parent
                    contentWidth: width
                    contentHeight: Math.max(height, fixedHeight + topGap + restGap)
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    // Everything but the three flexible gaps.
                    readonly property real fixedHeight: area.topInset + 64 + bubble.height + 8 + stateImage.height
                                                        + connect.height + 12 + chip.height + 8 + 72
                    readonly property real free: Math.max(0, height - fixedHeight)
                    // The gap over the bubble: its share, or what brings the bubble's body 4 dp below
                    // the top section; the other two gaps share the rest.
                    readonly property real bodyClearance: topSection.y + topSection.height + 4 - (area.topInset + 64)
                                                          - (bubble.height - bubble.bodyExtent)
                    readonly property real topGap: Math.max(free * 3 / 6.5, bodyClearance)
                    readonly property real restGap: Math.max(0, free - topGap)

                    Column {
                        width: mainColumn.width

                        Item { width: 1; height: area.topInset + 64 }
                        Item { width: 1; height: mainColumn.topGap }
                        Bubble {
                            id: bubble
                            objectName: "bubble"
                            width: parent.width
                            bubble: root.ready ? root.uiState.bubble : null
                        }
                        Item { width: 1; height: 8 }
                        VPNStateImage {
                            id: stateImage
                            objectName: "stateImage"
                            anchors.horizontalCenter: parent.horizontalCenter
                            isConnecting: root.ready && root.uiState.isConnecting
                            image: root.ready ? root.uiState.stateImage : null
                            imageKey: root.ready ? root.uiState.stateImageKey : ""
                        }
                        Item { width: 1; height: mainColumn.restGap * 0.5 / 3.5 }
                        Item {
                            id: connect
                            width: root.buttonWidth
                            height: 52
                            anchors.horizontalCenter: parent.horizontalCenter

                            // The glow, lit only while Idle.
                            SpringNumber {
                                id: glow
                                spec: Easings.spring(1, 400)
                                target: root.ready && root.uiState.isIdle ? 1 : 0
                            }
                            AppShadow {
                                objectName: "connectGlow"
                                cornerRadius: 16
                                blurRadius: 4
                                color: AppColors.accent1
                                alpha: glow.value * 0.25
                                visible: glow.value > 0
                            }
                            VpnStateButton {
                                objectName: "connectButton"
                                anchors.fill: parent
                                backgroundColor: root.ready ? root.uiState.buttonColor : AppColors.accent1
                                label: root.ready ? root.uiState.buttonText : null
                                onClicked: if (root.actions) root.actions.mainClick()
                            }
                        }
                        Item { width: 1; height: 12 }
                        ServersButton {
                            id: chip
                            objectName: "serversButton"
                            width: root.buttonWidth
                            height: 52
                            anchors.horizontalCenter: parent.horizontalCenter
                            label: root.ready ? root.uiState.serverLabel : null
                            icon: root.ready ? root.uiState.serverIcon : "optimal"
                            countryCode: root.ready ? root.uiState.serverCountryCode : ""
                            onClicked: if (root.actions) root.actions.serversClick()
                        }
                        Item { width: 1; height: 8 }
                        // Kept free for the support sheet's header, which rests over it.
                        Item { width: 1; height: 72 }
                        Item { width: 1; height: mainColumn.restGap * 3 / 3.5 }
                    }
                }
                MainScreenTopSection {
                    id: topSection
                    objectName: "topSection"
                    z: 1
                    y: area.topInset + 8
                    anchors.horizontalCenter: parent.horizontalCenter
                    uiState: root.uiState
                    actions: root.actions
                }
            }
        }
    }

    SupportBottomSheet {
        objectName: "supportBottomSheet"
        z: 2
        anchors.fill: parent
        wantedState: root.ready ? root.uiState.supportState : 0
        onMoved: (state) => { if (root.actions) root.actions.supportMoved(state) }
        onStartChat: if (root.actions) root.actions.startChat()
        onEmail: if (root.actions) root.actions.emailSupport()
    }

    // 52 dp high, full width less 16 dp at each side, at most 400 dp wide on windows wider than 500 dp.
    readonly property real buttonWidth: {
        const fixed = SizeAdaptive.buttonWidth(Density.screenSize)
        return fixed < 0 ? width - 32 : fixed
    }
}
