import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Uikit

// A text that animates every change of its text or colour: the old one moves down by a quarter
// of the height and fades out while the new one comes down from a quarter above and fades in;
// the height follows with a spring. Other settings apply at once to whatever is shown. A blank
// text shows an empty space 1.8 x the font size high (14 when `fontSize` is unset).
Item {
    id: root
    property string text
    property color color: "black"
    property real fixedWidth: -1        // below 0: as wide as the text needs
    property real fontSize: 0           // dp; 0: unset (the font's size applies)
    property font font
    property int horizontalAlignment: Text.AlignLeft
    property int textFormat: Text.PlainText
    property int wrapMode: Text.Wrap
    property int maximumLineCount: 2147483647
    property int elide: Text.ElideNone
    property real lineHeight: 1.0
    property int lineHeightMode: Text.ProportionalHeight
    readonly property bool animating: (internal.swapped && heightSpring.running) || pairs.count > 1

    width: fixedWidth >= 0 ? fixedWidth : internal.contentWidth
    implicitHeight: internal.swapped ? heightSpring.value : internal.contentHeight
    height: implicitHeight
    clip: true

    QtObject {
        id: internal
        property int serial: 0
        property real contentWidth: 0
        property real contentHeight: 0
        property string shownText
        property color shownColor
        property bool ready: false
        property bool swapped: false  // the height springs only after the first swap
        // removes the pairs that have finished leaving
        function dropLeft() {
            for (let i = pairs.count - 1; i >= 0; --i)
                if (pairs.get(i).leaving && pairs.get(i).left)
                    pairs.remove(i)
        }
        function isBlank(t) { return /^[\t-\r\x1c-\x20\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]*$/.test(t) }
        property bool completed: false
        function show() {
            if (!completed)
                return
            if (ready && text === shownText && Qt.colorEqual(color, shownColor))
                return
            shownText = root.text
            shownColor = root.color
            for (let i = 0; i < pairs.count; ++i)
                pairs.setProperty(i, "leaving", true)
            pairs.append({ pairText: root.text, pairColor: "" + root.color, leaving: false, left: false, animated: ready, key: ++serial })
            swapped = ready
            ready = true
        }
    }
    onTextChanged: internal.show()
    onColorChanged: internal.show()
    Component.onCompleted: { internal.completed = true; internal.show() }

    SpringNumber {
        id: heightSpring
        target: internal.contentHeight
        spec: Easings.spring(1, 1500, 0.5)
    }
    ListModel { id: pairs }

    Repeater {
        model: pairs
        Item {
            id: slot
            required property string pairText
            required property string pairColor
            required property bool leaving
            required property bool animated
            required property int index
            property bool started: false
            width: root.fixedWidth >= 0 ? root.width : content.width
            height: content.height
            // the first text is shown as it is; later ones move
            readonly property real shown: animated || leaving ? progress.value : 1
            y: (leaving ? 1 : -1) * (1 - shown) * root.height / 4
            opacity: shown
            onWidthChanged: if (!leaving) internal.contentWidth = width
            onHeightChanged: if (!leaving) internal.contentHeight = height
            Component.onCompleted: {
                started = true
                if (!leaving) {
                    internal.contentWidth = width
                    internal.contentHeight = height
                }
            }
            SpringNumber {
                id: progress
                target: !slot.started ? (slot.animated ? 0 : 1) : (slot.leaving ? 0 : 1)
                spec: Easings.spring(1, 1500, 0.01)
                onRunningChanged: if (slot.leaving && !running) { pairs.setProperty(slot.index, "left", true); Qt.callLater(internal.dropLeft) }
            }
            Item {
                id: content
                width: internal.isBlank(slot.pairText) ? (root.fixedWidth >= 0 ? root.width : 0) : label.width
                height: internal.isBlank(slot.pairText) ? 1.8 * (root.fontSize > 0 ? root.fontSize : 14) : label.height
                PlainText {
                    id: label
                    objectName: slot.leaving ? "" : "animatedTextLabel"
                    visible: !internal.isBlank(slot.pairText)
                    width: root.fixedWidth >= 0 ? root.width : implicitWidth
                    text: slot.pairText
                    color: slot.pairColor
                    font: root.fontSize > 0 ? Qt.font({ family: root.font.family, weight: root.font.weight,
                                                        pixelSize: Math.floor(root.fontSize + 0.5) }) : root.font
                    horizontalAlignment: root.horizontalAlignment
                    textFormat: root.textFormat
                    wrapMode: root.wrapMode
                    maximumLineCount: root.maximumLineCount
                    elide: root.elide
                    lineHeight: root.lineHeight
                    lineHeightMode: root.lineHeightMode
                }
            }
        }
    }
}
