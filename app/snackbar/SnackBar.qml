import QtQuick
import Tanvex.App.Snackbar
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The message bubble near the top of the window for `snackBarInfo` (a SnackBarInfo, or null):
// 68 dp from the top, as wide as its text plus 36 dp and at least 10 dp from each side, coloured
// by the message type with a soft shadow 4 dp below. A new message fades in over the old one
// (400 ms each way); the bubble takes no pointer input, so everything below stays usable.
//   SnackBar { anchors.fill: parent; snackBarInfo: root.vm.snackBar }
Item {
    id: root

    property var snackBarInfo: null
    readonly property bool fading: fade.fading
    // The bubble shown now, or null.
    readonly property Item bubble: fade.currentItem && SnackBars.present(snackBarInfo) ? fade.currentItem.children[0] : null

    Crossfade {
        id: fade
        anchors.fill: parent
        targetState: root.snackBarInfo
        sameState: (a, b) => SnackBars.same(a, b)
        spec: CupertinoTokens.iosTweenSpec(400)
        delegate: Component {
            Item {
                id: content
                required property var contentState
                readonly property bool present: SnackBars.present(contentState)
                anchors.fill: parent

                Item { // the first child: the bubble
                    id: bubbleItem
                    objectName: "snackBarBubble"
                    visible: content.present
                    y: 68 // below the status-bar inset, which the desktop does not have
                    width: Math.min(label.implicitWidth + 36, content.width - 20)
                    height: label.height + 28
                    anchors.horizontalCenter: parent.horizontalCenter

                    AppShadow {
                        cornerRadius: 18
                        color: content.present ? SnackBars.shadowColor(content.contentState.type) : "transparent"
                        blurRadius: 24
                        alpha: 1
                        offset: Qt.point(0, 4)
                    }
                    Rectangle {
                        objectName: "snackBarFill"
                        anchors.fill: parent
                        radius: 16
                        color: content.present ? SnackBars.color(content.contentState.type) : "transparent"
                    }
                    PlainText {
                        id: label
                        objectName: "snackBarText"
                        x: 18
                        y: 14
                        width: bubbleItem.width - 36
                        text: content.present ? AppTexts.text(content.contentState.text, AppTexts.revision) : ""
                        color: AppColors.text1
                        font: AppTypography.mainFont(600, 15)
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
