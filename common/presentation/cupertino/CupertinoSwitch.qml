import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Cupertino

// The kit's on/off switch: a 51 x 31 pill with a round thumb, left when off and right when on.
// It does not change by itself: a click, the space or return key, or a drag of the thumb past
// its drag span emits checkedChange with the requested value, and the owner sets `checked`.
//   CupertinoSwitch { checked: vm.state.enabled; onCheckedChange: (value) => vm.setEnabled(value) }
Item {
    id: root

    property bool checked: false
    property Component thumbContent: null
    property cupertinoSwitchColors colors: CupertinoSwitchDefaults.colors({}, CupertinoTheme.colorScheme)
    property InteractionSource interactionSource: ownSource

    signal checkedChange(bool value)

    readonly property real thumbWidthFactor: widthFactor.value
    readonly property real thumbPosition: position.value
    readonly property color trackColor: track.value

    implicitWidth: CupertinoSwitchDefaults.Width
    implicitHeight: CupertinoSwitchDefaults.Height
    activeFocusOnTab: true

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: root.checked

    InteractionSource { id: ownSource }

    QtObject {
        id: internal
        property bool live: false
        property var haptics: null
        property int focusId: 0
        property bool dragging: false
        property bool pressOnThumb: false
        property real pressX: 0
        property real lastX: 0
    }

    Component.onCompleted: {
        internal.haptics = CupertinoTheme.hapticFeedback
        internal.live = true
    }
    onCheckedChanged: {
        if (internal.live && internal.haptics)
            internal.haptics.performHapticFeedback(CupertinoHapticFeedback.ImpactLight)
    }
    onActiveFocusChanged: {
        if (activeFocus && internal.focusId === 0) {
            internal.focusId = root.interactionSource.focus()
        } else if (!activeFocus && internal.focusId !== 0) {
            root.interactionSource.unfocus(internal.focusId)
            internal.focusId = 0
        }
    }
    Keys.onSpacePressed: root.checkedChange(!root.checked)
    Keys.onReturnPressed: root.checkedChange(!root.checked)

    AnimatedNumber {
        id: widthFactor
        target: root.interactionSource.pressed || root.interactionSource.hovered ? 1.25 : 1.0
        spec: CupertinoTokens.iosTweenSpec(300)
    }
    AnimatedColor {
        id: track
        target: root.colors.trackColor(root.enabled, root.checked)
        spec: CupertinoTokens.iosTweenSpec(300)
    }
    AnimatedNumber {
        id: position
        target: root.checked ? 1 : -1
        spec: CupertinoTokens.iosTweenSpec(300)
    }
    SwitchDragTracker {
        id: drag
        dragSpan: CupertinoSwitchDefaults.Width - 2 * CupertinoSwitchDefaults.ThumbPadding - CupertinoSwitchDefaults.Height
        onRequested: (value) => root.checkedChange(value)
    }

    Rectangle {
        id: trackBox
        objectName: "track"
        width: CupertinoSwitchDefaults.Width
        height: CupertinoSwitchDefaults.Height
        anchors.centerIn: parent
        radius: height / 2
        color: track.value

        Item {
            id: content
            anchors.fill: parent
            anchors.margins: CupertinoSwitchDefaults.ThumbPadding

            ShadowRect {
                visible: root.enabled
                anchors.fill: thumb
                anchors.margins: -margin
                radius: thumb.radius
                elevation: CupertinoSwitchDefaults.ThumbElevation
            }
            Rectangle {
                id: thumb
                objectName: "thumb"
                height: content.height
                width: height * widthFactor.value
                radius: height / 2
                x: (content.width - width) * (position.value + 1) / 2
                color: root.colors.thumbColor(root.enabled)

                ContentColorProvider {
                    anchors.left: parent.left
                    anchors.top: parent.top
                    width: childrenRect.width
                    height: childrenRect.height
                    color: root.colors.iconColor(root.enabled, root.checked)
                    Loader {
                        active: root.thumbContent !== null
                        sourceComponent: root.thumbContent
                    }
                }
            }
        }
    }

    InteractionArea {
        id: area
        anchors.fill: parent
        interactionSource: root.interactionSource
        onPressed: (mouse) => {
            const p = mapToItem(thumb, mouse.x, mouse.y)
            internal.pressOnThumb = thumb.contains(Qt.point(p.x, p.y))
            internal.dragging = false
            internal.pressX = mouse.x
            internal.lastX = mouse.x
        }
        onPositionChanged: (mouse) => {
            if (!internal.pressOnThumb || !pressed)
                return
            if (!internal.dragging) {
                const dx = mouse.x - internal.pressX
                if (Math.abs(dx) <= Qt.styleHints.startDragDistance)
                    return
                internal.dragging = true
                cancelPress()
                drag.start(root.checked)
                drag.moveBy(dx - Math.sign(dx) * Qt.styleHints.startDragDistance)
            } else {
                drag.moveBy(mouse.x - internal.lastX)
            }
            internal.lastX = mouse.x
        }
        onClicked: {
            if (!internal.dragging)
                root.checkedChange(!root.checked)
        }
    }
}
