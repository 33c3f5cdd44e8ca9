import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets.BottomPanel
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The support sheet docked at the bottom: closed it shows its 72 dp header (avatar, "Support",
// arrow); pulled up, a question, a chat-style message and the chat and e-mail buttons. It
// follows `wantedState` (unless the user is dragging it) and reports where a drag or a header
// click leaves it with `moved`, never the intermediate Scrolling.
//   SupportBottomSheet { anchors.bottom: parent.bottom; wantedState: vm.state.supportState
//                        onMoved: (state) => vm.supportMoved(state)
//                        onStartChat: vm.startChat(); onEmail: vm.emailSupport() }
Item {
    id: root

    property int wantedState: BottomSheetState.Closed
    readonly property real openness: sheet.pullingPercent
    readonly property alias sheetState: sheet
    readonly property real headerHeight: 72

    signal moved(int state)
    signal startChat()
    signal email()

    // The width rule of the content column without side padding, at most 500 dp.
    readonly property real panelWidth: {
        const fixed = SizeAdaptive.contentWidthWith(Density.screenSize, 0, 500)
        return fixed < 0 ? width : fixed
    }

    // The view model keeps the position: the sheet follows it and reports where the user leaves
    // it (BottomSheetState), also when this screen is made again with the sheet open.
    BottomSheetState {
        id: sheet
        wantedState: root.wantedState
        onMoved: (state) => root.moved(state)
    }

    BottomPanel {
        id: panel
        objectName: "supportSheet"
        width: root.panelWidth
        x: Math.round((root.width - width) / 2)
        anchors.bottom: parent.bottom
        sheetState: sheet
        peekHeight: root.headerHeight
        // bg2 closed, bg1 open, blended channel by channel.
        backgroundColor: Qt.rgba(AppColors.bg2.r + (AppColors.bg1.r - AppColors.bg2.r) * root.openness,
                                 AppColors.bg2.g + (AppColors.bg1.g - AppColors.bg2.g) * root.openness,
                                 AppColors.bg2.b + (AppColors.bg1.b - AppColors.bg2.b) * root.openness,
                                 AppColors.bg2.a + (AppColors.bg1.a - AppColors.bg2.a) * root.openness)

        header: [
            Item {
                id: header
                objectName: "supportHeader"
                width: panel.width
                height: root.headerHeight

                Item {
                    anchors.fill: parent
                    transform: Translate { y: 0.5 }

                    AppClickable {
                        objectName: "supportHeaderClick"
                        anchors.fill: parent
                        onClicked: sheet.pullingPercent > 0.5 ? sheet.requestPullDown() : sheet.requestPullUp()

                        RoundedRect {
                            objectName: "supportHeaderBar"
                            width: parent.width
                            height: root.headerHeight * 0.8
                            anchors.bottom: parent.bottom
                            color: AppColors.bg2
                            topLeftRadius: 24
                            topRightRadius: 24

                            PlainText {
                                objectName: "supportHeaderTitle"
                                x: 8 + 90
                                width: parent.width - x - 8 - 48
                                anchors.verticalCenter: parent.verticalCenter
                                text: AppTexts.resource("main_support_header", [], AppTexts.revision)
                                color: AppColors.text1
                                font: AppTypography.mainFont(600, 17)
                                elide: Text.ElideRight
                            }
                            DataImage {
                                objectName: "supportHeaderArrow"
                                width: 24
                                height: 24
                                anchors.right: parent.right
                                anchors.rightMargin: 8 + 12
                                anchors.verticalCenter: parent.verticalCenter
                                rotation: -180 * root.openness
                                imageData: Images.vectorIcon("Up")
                            }
                        }
                        Item {
                            objectName: "supportAvatar"
                            x: 24
                            width: root.headerHeight * 0.8
                            height: root.headerHeight * 0.8
                            y: parent.height - height - root.headerHeight * 0.2

                            AppBackground {
                                anchors.fill: parent
                                circle: true
                                fillColor: AppColors.bg2
                            }
                            DataImage {
                                anchors.fill: parent
                                clipToCircle: true
                                contentScale: DataImage.Crop
                                imageData: Images.resource("ic_support_sheet", "common_xpl")
                            }
                        }
                    }
                }
            }
        ]

        // The content on its own bg1, faded in with the rest of the body: a half-open sheet shows
        // it over the blended panel colour.
        Item {
            width: panel.width
            height: content.height

            Rectangle {
                objectName: "supportContentBackground"
                anchors.fill: parent
                color: AppColors.bg1
            }
            Column {
                id: content
                objectName: "supportContent"
                width: panel.width

                PlainText {
                    objectName: "supportQuestion"
                    topPadding: 32
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: AppTexts.resource("main_support_questions", [], AppTexts.revision)
                    color: AppColors.text1
                    font: AppTypography.mainFont(600, 18)
                }
                // The chat-style message: the tail, then the bubble with its read mark.
                Item {
                    width: parent.width
                    height: 24 + 52 + 4

                    DataImage {
                        x: 16
                        y: 24 + 52 - 20
                        width: 20
                        height: 20
                        imageData: Images.resource("ic_tail_start", "common_xpl")
                    }
                    RoundedRect {
                        objectName: "supportMessage"
                        // Drawn 1 dp left of its place, over the tail's edge, so that the two join.
                        x: 16 + 20 - 1
                        y: 24
                        width: parent.width - 16 - 20 - 16
                        height: 52
                        color: AppColors.bg4
                        topLeftRadius: 20
                        topRightRadius: 20
                        bottomRightRadius: 20

                        PlainText {
                            x: 20
                            width: parent.width - 40 - 20
                            anchors.verticalCenter: parent.verticalCenter
                            text: AppTexts.resource("main_support_message", [], AppTexts.revision)
                            color: AppColors.white
                            font: AppTypography.mainFont(500, 16)
                            elide: Text.ElideRight
                        }
                        DataImage {
                            width: 20
                            height: 20
                            anchors.right: parent.right
                            anchors.rightMargin: 20 - 2
                            anchors.verticalCenter: parent.verticalCenter
                            anchors.verticalCenterOffset: 6
                            imageData: Images.resource("ic_message_read", "common_xpl")
                        }
                    }
                }
                PrimaryButton {
                    objectName: "supportStartChat"
                    width: parent.width
                    modifier: AppButtonsDefaults.modifier({ leftPadding: 16, rightPadding: 16, topPadding: 24,
                                                            defaultWidth: true })
                    text: AppTexts.resource("main_support_start_chat", [], AppTexts.revision)
                    onClicked: root.startChat()
                }
                SecondaryButton {
                    objectName: "supportEmail"
                    width: parent.width
                    modifier: AppButtonsDefaults.modifier({ leftPadding: 16, rightPadding: 16, topPadding: 12,
                                                            defaultWidth: true })
                    text: AppTexts.resource("main_support_email", [], AppTexts.revision)
                    onClicked: root.email()
                }
                Item {
                    width: 1
                    height: 36
                }
            }
        }
    }
}
