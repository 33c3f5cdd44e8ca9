import QtQuick
import Tanvex.Presentation.Animation

// Shows `delegate` for `targetState`; when the state changes (by `sameState`, `===` unless
// given) the new content fades in while the old one fades out, both at once with `spec`, in the
// same place. The container is as large as the largest content shown.
//   Crossfade {
//       targetState: vm.state.action
//       sameState: (a, b) => Toolbar.sameAction(a, b)
//       spec: Easings.tween(300, Easings.fastOutSlowIn)
//       delegate: Component { Item { required property var contentState } }
//   }
Item {
    id: root

    property var targetState
    property var sameState: (a, b) => a === b
    property tween spec: Easings.tween(300, Easings.fastOutSlowIn)
    property Component delegate: null
    readonly property Item currentItem: internal.current ? internal.current.content : null
    readonly property bool fading: internal.slots.length > 1

    implicitWidth: internal.widest
    implicitHeight: internal.tallest

    // One shown content with its fade.
    component Slot: Item {
        id: wrapper
        objectName: "crossfadeSlot"

        required property var contentState
        required property tween spec
        required property Component delegate
        required property real startAlpha
        property bool leaving: false
        property Item content: null
        signal gone()
        signal resized()

        anchors.fill: parent
        z: leaving ? 0 : 1
        opacity: fade.value

        AnimatedNumber {
            id: fade
            spec: wrapper.spec
            target: wrapper.startAlpha
            onValueChanged: {
                if (wrapper.leaving && value <= 0)
                    wrapper.gone()
            }
        }
        onLeavingChanged: fade.target = 0
        Component.onCompleted: {
            if (wrapper.delegate !== null)
                content = wrapper.delegate.createObject(wrapper, { contentState: wrapper.contentState })
            fade.target = 1
        }
        Connections {
            target: wrapper.content
            ignoreUnknownSignals: true
            function onImplicitWidthChanged() { wrapper.resized() }
            function onImplicitHeightChanged() { wrapper.resized() }
        }
    }

    Component {
        id: slotComponent
        Slot { }
    }

    QtObject {
        id: internal
        property Slot current: null
        property var slots: []
        property bool started: false
        property real widest: 0
        property real tallest: 0

        function measure() {
            let w = 0
            let h = 0
            for (const s of slots) {
                if (s.content) {
                    w = Math.max(w, s.content.implicitWidth)
                    h = Math.max(h, s.content.implicitHeight)
                }
            }
            widest = w
            tallest = h
        }
        function show(animate) {
            if (current !== null)
                current.leaving = true
            const next = slotComponent.createObject(root, {
                contentState: root.targetState,
                spec: root.spec,
                delegate: root.delegate,
                startAlpha: animate ? 0 : 1
            })
            next.gone.connect(() => drop(next))
            next.resized.connect(measure)
            current = next
            slots = slots.concat([next])
            measure()
        }
        function drop(s) {
            slots = slots.filter(other => other !== s)
            s.destroy()
            measure()
        }
    }

    onTargetStateChanged: {
        if (!internal.started)
            return
        const same = root.sameState
        if (internal.current !== null && same(internal.current.contentState, targetState))
            return
        internal.show(true)
    }
    Component.onCompleted: {
        internal.started = true
        internal.show(false)
    }
}
