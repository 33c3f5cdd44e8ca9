import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Uikit

// A tappable element with hover and press feedback; `clicked()` comes on release inside it.
// Without a `color` the element dims (90 % while hovered, 50 % while pressed); with one, that
// colour lies over it (10 % hovered, 40 % pressed). After a press the feedback springs back to
// none and stays there until the pointer leaves and enters again.
//   AppClickable { width: 200; height: 52; onClicked: vm.connect()
//       Text { anchors.centerIn: parent; text: "Connect" } }
// `clickEnabled` false ignores presses (hover still shows); `showFeedback` false never changes
// the look; `cornerRadius` (or `cornerRadii`, one per corner) rounds the colour's corners like the
// element's own. Presses, releases, cancels and hovers go to `interactionSource`. Pointer handlers of
// the content come first; what they leave reaches this element.
Item {
    id: root

    property bool clickEnabled: true
    property var color: undefined
    property InteractionSource interactionSource: InteractionSource {}
    property bool showFeedback: true
    property real cornerRadius: 0
    // The colour's own radius for each corner, [top left, top right, bottom right, bottom left],
    // for an element whose corners differ (the first or last row of a group); empty: cornerRadius
    // on all four.
    property var cornerRadii: []
    default property alias content: holder.data
    readonly property real level: feedback.value
    readonly property bool colorSpecified: color !== undefined && color !== null
    readonly property bool pressed: area.pressId !== 0

    signal clicked()

    readonly property real hoverLevel: 0.1
    readonly property real pressLevel: colorSpecified ? 0.4 : 0.5

    AnimatedLevel { id: feedback }

    QtObject {
        id: internal
        property bool hovered: root.interactionSource ? root.interactionSource.hovered : false
        property bool active: root.clickEnabled && root.showFeedback
        readonly property var restSpring: Easings.spring(1, 200)
        readonly property var hoverSpring: Easings.spring(1, 1500, 0.01)

        onActiveChanged: {
            if (!active)
                feedback.animateTo(0, restSpring)
        }
        onHoveredChanged: {
            if (!root.showFeedback)
                return
            if (hovered)
                feedback.snapTo(root.hoverLevel)
            else
                feedback.animateTo(0, hoverSpring)
        }
    }

    MouseArea {
        id: area
        objectName: "appClickableArea"
        property int pressId: 0

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton

        function endPress(released) {
            const id = pressId
            pressId = 0
            if (released) {
                root.interactionSource.release(id)
                root.clicked()
            } else {
                root.interactionSource.cancel(id)
            }
            if (root.showFeedback)
                feedback.animateTo(0, internal.restSpring)
        }

        onPressed: mouse => {
            if (!root.clickEnabled) {
                mouse.accepted = false
                return
            }
            pressId = root.interactionSource.press()
            if (root.showFeedback)
                feedback.snapTo(root.pressLevel)
        }
        onPositionChanged: {
            if (pressId !== 0 && !containsMouse)
                endPress(false)
        }
        onReleased: {
            if (pressId !== 0)
                endPress(true)
        }
        onCanceled: {
            if (pressId !== 0)
                endPress(false)
        }
    }

    HoverHandler {
        id: hover
        property int hoverId: 0
        onHoveredChanged: {
            if (!root.interactionSource)
                return
            if (hovered && hoverId === 0) {
                hoverId = root.interactionSource.hoverEnter()
            } else if (!hovered && hoverId !== 0) {
                root.interactionSource.hoverExit(hoverId)
                hoverId = 0
            }
        }
    }

    Item {
        id: layer
        objectName: "appClickableLayer"
        anchors.fill: parent
        opacity: root.colorSpecified ? 1 : 1 - feedback.value

        Item {
            id: holder
            anchors.fill: parent
        }

        Rectangle {
            objectName: "appClickableOverlay"
            anchors.fill: parent
            radius: root.cornerRadius
            visible: root.colorSpecified && root.cornerRadii.length !== 4
            color: root.colorSpecified ? root.color : "transparent"
            opacity: feedback.value
        }
        RoundedRect {
            objectName: "appClickableShapedOverlay"
            anchors.fill: parent
            visible: root.colorSpecified && root.cornerRadii.length === 4
            topLeftRadius: visible ? root.cornerRadii[0] : 0
            topRightRadius: visible ? root.cornerRadii[1] : 0
            bottomRightRadius: visible ? root.cornerRadii[2] : 0
            bottomLeftRadius: visible ? root.cornerRadii[3] : 0
            color: root.colorSpecified ? root.color : "transparent"
            opacity: feedback.value
        }
    }
}
