import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Vpn.Components

// The speech bubble over the connect button: 100 dp high, or as high as the body and its tail of
// a longer message need, the body at the bottom with its tail under it, so that every line shows.
// A new bubble (another key) cross-fades in over 300 ms.
//   Bubble { width: parent.width; bubble: vm.state.bubble }
Item {
    id: root

    // A vpnBubble, or null for none.
    property var bubble: null
    // The height of the body and its tail shown now (0: none).
    readonly property real bodyExtent: switcher.currentItem ? switcher.currentItem.implicitHeight : 0

    implicitWidth: parent ? parent.width : 260
    implicitHeight: Math.max(100, bodyExtent)

    AnimatedContent {
        id: switcher
        objectName: "bubbleSwitcher"
        anchors.fill: parent
        targetState: root.bubble
        sameState: (a, b) => (a ? a.key : "") === (b ? b.key : "")
        contentTransform: Transitions.crossFadeTransition(300)
        delegate: Component {
            Item {
                id: content

                required property var contentState
                readonly property bool present: contentState !== null && contentState !== undefined
                // A body wider than 100 dp gives up half its extra width at its end.
                readonly property real endInset: Math.max(body.width - 100, 0) / 2

                width: root.width
                height: root.height
                implicitHeight: present ? body.height + tail.height : 0

                Item {
                    id: body
                    objectName: "bubbleBody"
                    visible: content.present
                    width: Math.min(260, inner.implicitWidth + 32)
                    height: inner.implicitHeight + 24
                    x: Math.round((content.width - (width + content.endInset)) / 2)
                    y: tail.y - height

                    AppBackground {
                        objectName: "bubbleBackground"
                        anchors.fill: parent
                        cornerRadius: 12
                        fillColor: content.present ? content.contentState.color : "transparent"
                    }
                    Loader {
                        id: inner
                        x: 16
                        y: 12
                        width: body.width - 32
                        sourceComponent: !content.present ? null
                                         : content.contentState.isMessage ? messageText : serverContent
                    }
                    Component {
                        id: messageText
                        PlainText {
                            objectName: "bubbleText"
                            width: Math.min(implicitWidth, 228)
                            text: AppTexts.text(content.contentState.text, AppTexts.revision)
                            wrapMode: Text.Wrap
                            horizontalAlignment: Text.AlignHCenter
                            color: AppColors.text1
                            font: AppTypography.mainFont(500, 15)
                        }
                    }
                    Component {
                        id: serverContent
                        BubbleConnectedServerContent {
                            countryCode: content.contentState.countryCode
                            countryName: content.contentState.countryName
                            city: content.contentState.city
                            ip: content.contentState.ip
                        }
                    }
                }
                DataImage {
                    id: tail
                    objectName: "bubbleTail"
                    visible: content.present
                    width: 14
                    height: 7
                    x: Math.round((content.width - width) / 2)
                    y: content.height - height
                    rotation: 180
                    contentScale: DataImage.FillBounds
                    imageData: Images.resource("ic_tail_bottom", "common_xpl")
                    tint: content.present ? content.contentState.color : null
                }
            }
        }
    }
}
