import QtQuick
import Tanvex.Presentation.Animation

// Shows the top of a stack of screens and animates every change like a navigation controller:
// a pushed screen slides in from the right edge while the one below moves half a width to the
// left and darkens to a 50 % black scrim (300 ms, fast-out-slow-in); a pop plays it backwards.
// A drag from the left edge pulls the top screen away: released past half way it asks for
// `back()`, otherwise both screens settle back. Input to the screens is ignored while a change
// runs. Only the top screen exists at rest.
//   PlatformStackHost {
//       stack: root.vm.screens                  // bottom first, compared by identity
//       content: Component { ScreenFor { required property var child } }   // given its child
//       onBack: root.vm.onBack()
//   }
// `animator`, when given, is function(item, factor, front) placing one screen for a progress
// `factor` (0 at rest, towards -1 or 1 moving away; `front` for the screen pushed or popped).
Item {
    id: host

    property var stack: []
    property Component content: null
    property var animator: null
    property bool backEnabled: stack.length > 1
    readonly property bool animating: progress.running || internal.dragging
    readonly property var topChild: internal.top

    signal back()

    clip: true

    function defaultAnimator(item, factor, front) {
        if (front) {
            item.x = factor * host.width
            item.scrim = 0
        } else {
            item.x = factor * 0.5 * host.width
            item.scrim = -factor * 0.5
        }
    }

    QtObject {
        id: internal
        property var top: null
        property var wrappers: []          // [{ child, item }]
        property var front: null           // wrapper items of the running change
        property var behind: null
        property bool forward: true
        property bool dragging: false
        property bool popRequested: false

        function wrapperFor(child) {
            for (const w of wrappers) {
                if (w.child === child)
                    return w.item
            }
            const item = screen.createObject(host, { child: child })
            wrappers = wrappers.concat([{ child: child, item: item }])
            return item
        }
        // Places both screens for a pop progress t (push: the same motion backwards).
        function apply(t) {
            if (!front || !behind)
                return
            const place = host.animator ? host.animator : host.defaultAnimator
            if (forward) {
                place(front, 1 - t, true)
                place(behind, -t, false)
            } else {
                place(front, t, true)
                place(behind, t - 1, false)
            }
        }
        function keepOnly(child) {
            const kept = []
            for (const w of wrappers) {
                if (w.child === child) {
                    kept.push(w)
                } else {
                    w.item.destroy()
                }
            }
            wrappers = kept
            if (kept.length > 0) {
                kept[0].item.x = 0
                kept[0].item.scrim = 0
                kept[0].item.z = 0
            }
            front = null
            behind = null
        }
        // Starts a change from progress `from`; a gesture drives it itself (`animate` false).
        function start(frontItem, behindItem, isForward, from, animate) {
            front = frontItem
            behind = behindItem
            forward = isForward
            front.z = 2
            behind.z = 1
            progress.snapTo(from)
            apply(from)
            if (animate)
                progress.target = 1
        }
        function sync() {
            const newTop = host.stack.length > 0 ? host.stack[host.stack.length - 1] : null
            if (newTop === top)
                return
            const oldTop = top
            top = newTop
            if (oldTop === null || newTop === null) {
                progress.snapTo(1)
                keepOnly(newTop)
                if (newTop !== null)
                    wrapperFor(newTop)
                return
            }
            if (popRequested && front !== null) {
                // A completed back gesture: finish the pop from where the drag left it.
                popRequested = false
                const from = progress.value
                forward = false
                progress.snapTo(from)
                progress.target = 1
                return
            }
            const isForward = host.stack.indexOf(oldTop) >= 0 || host.stack.indexOf(newTop) < 0
            if (isForward) {
                start(wrapperFor(newTop), wrapperFor(oldTop), true, 0, true)
            } else {
                start(wrapperFor(oldTop), wrapperFor(newTop), false, 0, true)
            }
        }
    }

    AnimatedNumber {
        id: progress
        target: 1
        spec: Easings.tween(300, Easings.fastOutSlowIn)
        onValueChanged: internal.apply(value)
        onRunningChanged: {
            if (running)
                return
            if (value >= 1 || internal.front === null) {
                internal.keepOnly(internal.top)
            } else if (value <= 0 && !internal.forward) {
                // A back gesture that settled: the top screen stays.
                internal.keepOnly(internal.top)
            }
        }
    }

    onStackChanged: internal.sync()
    Component.onCompleted: internal.sync()

    Component {
        id: screen
        Item {
            id: wrapper
            required property var child
            property real scrim: 0
            width: host.width
            height: host.height
            Component.onCompleted: {
                if (host.content) {
                    const view = host.content.createObject(wrapper, { child: wrapper.child })
                    view.width = Qt.binding(() => wrapper.width)
                    view.height = Qt.binding(() => wrapper.height)
                }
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
        enabled: host.backEnabled && !progress.running

        DragHandler {
            id: drag
            target: null
            xAxis.enabled: true
            yAxis.enabled: false
            onActiveChanged: {
                if (active) {
                    const below = host.stack[host.stack.length - 2]
                    internal.dragging = true
                    internal.start(internal.wrapperFor(internal.top), internal.wrapperFor(below), false, 0, false)
                    return
                }
                internal.dragging = false
                const t = drag.pulled()
                if (t > 0.5) {
                    internal.popRequested = true
                    host.back()
                    if (internal.popRequested) {
                        // Nobody popped: settle back.
                        internal.popRequested = false
                        progress.snapTo(t)
                        progress.target = 0
                    }
                } else {
                    progress.snapTo(t)
                    progress.target = 0
                }
            }
            // How far the drag has pulled the top screen (0..1 of the width).
            function pulled() {
                const dx = centroid.scenePosition.x - centroid.scenePressPosition.x
                return Math.max(0, Math.min(1, dx / host.width))
            }
            onCentroidChanged: {
                if (active) {
                    const t = drag.pulled()
                    progress.snapTo(t)
                    internal.apply(t)
                }
            }
        }
    }

    // Input to the screens is ignored while a change runs.
    MouseArea {
        objectName: "inputBlocker"
        anchors.fill: parent
        z: 5
        enabled: progress.running
        acceptedButtons: Qt.AllButtons
        hoverEnabled: enabled
        onWheel: (wheel) => wheel.accepted = true
    }
}
