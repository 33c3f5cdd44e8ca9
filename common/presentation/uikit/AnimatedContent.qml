import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Uikit

// Shows `delegate` for `targetState`; when the state changes (by equality) the new content
// enters and the old one leaves as `contentTransform` says: a slide by a quarter or a fraction
// of the size with spring fades (and, when the transform says so, a scale, a fade floor, a
// spring of its own and one layer for both), or a timed cross-fade. The container clips, and
// its implicit size follows the newest content's on a spring.
//   AnimatedContent {
//       anchors.fill: parent
//       targetState: vm.state.connected
//       contentTransform: Transitions.leftRightTransition(0.04)
//       delegate: Component { Text { required property var contentState; text: contentState ? "On" : "Off" } }
//   }
// `delegateProperties` are given to each new content as it is made, beside `contentState`;
// `sameState` decides when two states are the same (`===` unless given). With `contentKey` (a
// function giving a state's key, compared value by value) a new state of the same key replaces
// the shown content's state in place, without a transition; only a new key plays one. A timed
// transform (Transitions.timedLeftRightTransition ...) moves and fades on its tween. With
// `transitionFor` (a function of the new state) each change takes the transform it gives.
Item {
    id: root

    property var targetState
    property var contentTransform: Transitions.crossFadeTransition(300)
    property Component delegate: null
    property var delegateProperties: ({})
    property var sameState: (a, b) => a === b
    property var contentKey: null
    property var transitionFor: null
    readonly property Item currentItem: internal.current ? internal.current.content : null

    clip: true
    implicitWidth: sizeWidth.value
    implicitHeight: sizeHeight.value

    SpringNumber {
        id: sizeWidth
        spec: Transitions.sizeSpring
        target: root.currentItem ? root.currentItem.implicitWidth : 0
    }
    SpringNumber {
        id: sizeHeight
        spec: Transitions.sizeSpring
        target: root.currentItem ? root.currentItem.implicitHeight : 0
    }

    QtObject {
        id: internal
        property Item current: null
        property bool started: false

        // A state's key as text: kept with the content it was shown with (a state read from
        // QML may refer to the newest value, so the key is taken when the state is shown).
        function keyOf(state) {
            return root.contentKey === null ? "" : JSON.stringify(root.contentKey(state))
        }

        function show(animate) {
            const old = current
            const size = Qt.size(root.width, root.height)
            const t = root.transitionFor !== null ? root.transitionFor(root.targetState) : root.contentTransform
            const start = animate ? Transitions.enterOffset(t, size, size) : Qt.point(0, 0)
            current = slot.createObject(root, {
                contentState: root.targetState,
                keyText: keyOf(root.targetState),
                usedTransform: t,
                startX: start.x,
                startY: start.y,
                startAlpha: animate ? t.initialAlpha : 1,
                startScale: animate ? t.initialScale : 1
            })
            current.entered = true
            if (old !== null) {
                old.leave(Transitions.exitOffset(t, size, size), t)
            }
        }
    }

    onTargetStateChanged: {
        if (!internal.started)
            return
        if (internal.current !== null && root.contentKey !== null) {
            // Keyed: the key alone decides (a state read from QML may refer to the newest value,
            // so the states themselves cannot be compared).
            if (internal.current.keyText === internal.keyOf(targetState)) {
                internal.current.contentState = targetState
                if (internal.current.content !== null)
                    internal.current.content.contentState = targetState
                return
            }
        } else if (internal.current !== null && root.sameState(internal.current.contentState, targetState)) {
            return
        }
        internal.show(true)
    }
    Component.onCompleted: {
        internal.started = true
        internal.show(false)
    }

    Component {
        id: slot

        Item {
            id: wrapper
            objectName: "animatedContentSlot"

            property var contentState
            property string keyText
            property var usedTransform
            property real startX: 0
            property real startY: 0
            property real startAlpha: 1
            property real startScale: 1
            property real endX: 0
            property real endY: 0
            property bool entered: false
            property bool leaving: false
            property Item content: null
            readonly property bool crossFade: usedTransform.crossFade
            readonly property bool timed: usedTransform.timed
            readonly property var motionSpring: usedTransform.hasSpring ? usedTransform.spring : null

            width: root.width
            height: root.height
            z: usedTransform.sameLayer || leaving ? 0 : 1
            opacity: crossFade ? tween.value : (timed ? timedFade.value : fade.value)
            scale: crossFade ? 1 : scaleValue.value
            transform: Translate {
                x: wrapper.timed ? timedX.value : slideX.value
                y: wrapper.timed ? timedY.value : slideY.value
            }

            function leave(end, t) {
                usedTransform = t
                endX = end.x
                endY = end.y
                leaving = true
                Qt.callLater(finishIfDone)
            }
            function finishIfDone() {
                const moving = crossFade ? tween.running
                                         : timed ? (timedX.running || timedY.running || timedFade.running)
                                                 : (slideX.running || slideY.running || fade.running
                                                    || scaleValue.running)
                if (leaving && !moving)
                    wrapper.destroy()
            }

            SpringNumber {
                id: slideX
                spec: wrapper.motionSpring !== null ? wrapper.motionSpring : Transitions.slideSpring
                target: wrapper.leaving ? wrapper.endX : (wrapper.entered ? 0 : wrapper.startX)
                onRunningChanged: Qt.callLater(wrapper.finishIfDone)
            }
            SpringNumber {
                id: slideY
                spec: wrapper.motionSpring !== null ? wrapper.motionSpring : Transitions.slideSpring
                target: wrapper.leaving ? wrapper.endY : (wrapper.entered ? 0 : wrapper.startY)
                onRunningChanged: Qt.callLater(wrapper.finishIfDone)
            }
            SpringNumber {
                id: fade
                spec: wrapper.motionSpring !== null ? wrapper.motionSpring : Transitions.fadeSpring
                target: wrapper.leaving ? wrapper.usedTransform.initialAlpha
                                        : (wrapper.entered ? 1 : wrapper.startAlpha)
                onRunningChanged: Qt.callLater(wrapper.finishIfDone)
            }
            SpringNumber {
                id: scaleValue
                spec: wrapper.motionSpring !== null ? wrapper.motionSpring : Transitions.fadeSpring
                target: wrapper.leaving ? wrapper.usedTransform.initialScale
                                        : (wrapper.entered ? 1 : wrapper.startScale)
                onRunningChanged: Qt.callLater(wrapper.finishIfDone)
            }
            AnimatedNumber {
                id: timedX
                spec: wrapper.usedTransform.tween
                target: wrapper.leaving ? wrapper.endX : (wrapper.entered ? 0 : wrapper.startX)
                onRunningChanged: Qt.callLater(wrapper.finishIfDone)
            }
            AnimatedNumber {
                id: timedY
                spec: wrapper.usedTransform.tween
                target: wrapper.leaving ? wrapper.endY : (wrapper.entered ? 0 : wrapper.startY)
                onRunningChanged: Qt.callLater(wrapper.finishIfDone)
            }
            AnimatedNumber {
                id: timedFade
                spec: wrapper.usedTransform.tween
                target: wrapper.leaving ? 0 : (wrapper.entered ? 1 : wrapper.startAlpha)
                onRunningChanged: Qt.callLater(wrapper.finishIfDone)
            }
            AnimatedNumber {
                id: tween
                spec: wrapper.leaving ? Transitions.fadeOutTween(wrapper.usedTransform)
                                      : Transitions.fadeInTween(wrapper.usedTransform)
                target: wrapper.leaving ? 0 : (wrapper.entered ? 1 : wrapper.startAlpha)
                onRunningChanged: Qt.callLater(wrapper.finishIfDone)
            }

            Component.onCompleted: {
                if (root.delegate !== null)
                    content = root.delegate.createObject(wrapper, Object.assign({ contentState: wrapper.contentState },
                                                                                 root.delegateProperties))
            }
        }
    }
}
