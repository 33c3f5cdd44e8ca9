import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Images
import Tanvex.Presentation.Uikit
import Tanvex.App.Widgets.Toolbar

// One button slot of the toolbar: a 40 dp round button with the action's 20 dp icon in its
// tint, or a 20 dp empty place without an action. A different action (by value) cross-fades in
// over 300 ms; an equal one changes nothing. A click calls the action once.
Crossfade {
    id: root

    property var action: null
    // The 40 dp click area of the action shown now, for screens that point at it.
    readonly property Item button: currentItem && currentItem.objectName === "toolbarButton" ? currentItem : null

    targetState: action
    sameState: (a, b) => Toolbar.sameAction(a, b)
    spec: Easings.tween(300, Easings.cubicBezier(0.4, 0.0, 0.2, 1.0))
    delegate: Component {
        Item {
            id: content
            required property var contentState
            readonly property bool present: contentState !== null && contentState !== undefined
            objectName: present ? "toolbarButton" : "toolbarPlaceholder"
            implicitWidth: present ? 40 : 20
            implicitHeight: implicitWidth
            width: implicitWidth
            height: implicitHeight
            anchors.centerIn: parent

            AppClickable {
                anchors.fill: parent
                visible: content.present
                onClicked: content.contentState.trigger()

                DataImage {
                    objectName: "toolbarIcon"
                    anchors.fill: parent
                    anchors.margins: 10
                    imageData: content.present ? content.contentState.image : null
                    tint: content.present ? content.contentState.tint : null
                }
            }
        }
    }
}
