import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.App.Theme.Accent

// The overlay of one accent message: an opaque backdrop that takes every tap, the tail and the
// bubble, and the target drawn again at its place. Coordinates are the window's (this item
// fills it); the target's size is in dp.
Item {
    id: root
    required property point targetTopLeft
    required property size targetSize
    property int placement: AccentPlacement.Below
    property bool outSideDismissable: true
    // What the target looks like: a snapshot (`targetImage`, a QImage) or a resource picture
    // (`targetSource`), drawn to fit, or an item drawn in its place (a vector icon).
    property var targetImage: null
    property url targetSource
    property Component targetDelegate: null
    // The bubble's content (AffiliateInstructions for that type).
    property Component content: AffiliateInstructions {}

    signal imageAction()
    signal outsideClick()
    signal hide()

    readonly property real tailTop: AccentGeometry.tailTop(placement, targetTopLeft.y, targetSize.height)

    MouseArea { // swallows all pointer input under the overlay
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
    }
    Rectangle {
        objectName: "accentBackdrop"
        anchors.fill: parent
        color: AppColors.black2
        MouseArea {
            objectName: "accentOutside"
            anchors.fill: parent
            onClicked: {
                root.outsideClick()
                if (root.outSideDismissable)
                    root.hide()
            }
        }
        AccentTail {
            objectName: "accentTail"
            placement: root.placement
            tailTop: root.tailTop
            targetTopLeft: root.targetTopLeft
            targetSize: root.targetSize
        }
        AccentBubble {
            objectName: "accentBubble"
            placement: root.placement
            tailTop: root.tailTop
            targetTopLeft: root.targetTopLeft
            targetSize: root.targetSize
            content: root.content
        }
        Item {
            objectName: "accentTarget"
            x: Math.floor(root.targetTopLeft.x + 0.5)
            y: Math.floor(root.targetTopLeft.y + 0.5)
            width: root.targetSize.width
            height: root.targetSize.height
            Loader {
                anchors.fill: parent
                sourceComponent: root.targetDelegate ? root.targetDelegate : root.targetImage ? snapshot : picture
            }
            Component {
                id: snapshot
                AccentImage {
                    image: root.targetImage
                }
            }
            Component {
                id: picture
                Image {
                    source: root.targetSource
                    fillMode: Image.PreserveAspectFit
                    sourceSize: Qt.size(width * 2, height * 2)
                    cache: false // a one-off picture of the target
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    root.imageAction()
                    root.hide()
                }
            }
        }
    }
}
