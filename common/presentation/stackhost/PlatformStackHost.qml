import QtQuick
import Tanvex.Presentation.StackHost

// Shows the top of a stack of screens and animates every change like a navigation controller:
// a pushed screen slides in from the right edge while the one below moves half a width to the
// left and darkens to a 50 % black scrim (300 ms, fast-out-slow-in); a pop plays it backwards.
// A drag from the left edge pulls the top screen away; released past half way, it goes (like the
// back key) to the back handler, whose chosen callback decides; the host's own asks for `back()`.
// Input to the screens is ignored while a change runs. Only the top screen exists at rest.
// What moves when is decided by StackHost (C++); this file only draws it.
//   PlatformStackHost {
//       stack: root.vm.screens                  // bottom first, compared by identity
//       backHandler: root.vm.backHandler        // where back callbacks with priorities live
//       content: Component { ScreenFor { required property var child } }   // given its child
//       onBack: root.vm.onBack()
//   }
// `animator`, when given, is function(item, factor, front) placing one screen for a progress
// `factor` (0 at rest, towards -1 or 1 moving away; `front` for the screen pushed or popped).
Item {
    id: host

    property alias stack: engine.stack
    property alias backHandler: engine.backHandler
    property Component content: null
    property var animator: null
    readonly property bool backEnabled: engine.backEnabled
    readonly property bool animating: engine.running || engine.dragging
    readonly property var topChild: engine.top

    signal back()

    clip: true
    focus: true

    function defaultAnimator(item: Item, factor: real, front: bool) {
        if (front) {
            item.x = factor * host.width
            item.scrim = 0
        } else {
            item.x = factor * 0.5 * host.width
            item.scrim = -factor * 0.5
        }
    }

    StackHost {
        id: engine
        onBack: host.back()
    }

    Keys.onBackPressed: (event) => { event.accepted = engine.backPressed() }

    Repeater {
        model: engine.screens
        delegate: Item {
            id: wrapper
            required property var child
            required property bool front
            required property real factor
            required property int depth
            required property bool resting
            property real scrim: 0
            width: host.width
            height: host.height
            z: depth

            function place() {
                const animate = host.animator ? host.animator : host.defaultAnimator
                animate(wrapper, wrapper.factor, wrapper.front)
                if (wrapper.resting) {
                    wrapper.x = 0
                    wrapper.scrim = 0
                }
            }
            onFactorChanged: place()
            onRestingChanged: place()
            Component.onCompleted: {
                if (host.content) {
                    const view = host.content.createObject(wrapper, { child: wrapper.child })
                    view.width = Qt.binding(() => wrapper.width)
                    view.height = Qt.binding(() => wrapper.height)
                }
                place()
            }
            Rectangle {
                z: 1
                objectName: "scrim"
                anchors.fill: parent
                color: "black"
                opacity: wrapper.scrim
                visible: opacity > 0
            }
        }
    }

    // The back gesture: a drag that starts at the left edge.
    Item {
        id: edge
        objectName: "backEdge"
        width: 24
        height: parent.height
        z: 10
        enabled: engine.backEnabled || engine.dragging

        DragHandler {
            id: drag
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: {
                if (active)
                    engine.startBackGesture()
                else
                    engine.releaseBackGesture(drag.pulled())
            }
            // How far the drag has pulled the top screen (0..1 of the width).
            function pulled(): real {
                const dx = centroid.scenePosition.x - centroid.scenePressPosition.x
                return Math.max(0, Math.min(1, dx / host.width))
            }
            onCentroidChanged: {
                if (active)
                    engine.moveBackGesture(drag.pulled())
            }
        }
    }

    // Input to the screens is ignored while a change runs.
    MouseArea {
        objectName: "inputBlocker"
        anchors.fill: parent
        z: 5
        enabled: engine.running
        acceptedButtons: Qt.AllButtons
        hoverEnabled: enabled
        onWheel: (wheel) => wheel.accepted = true
    }
}
