import QtQuick
import Tanvex.Presentation.Uikit

// A text that shrinks its font size and line height by 10 % per pass while it needs more lines
// than `maxLines`. The starting size is taken once, when the element is made; later changes of
// `fontPixelSize` / `lineHeightPx` do not reach it, and it never grows again.
PlainText {
    id: root
    property int maxLines: 1
    // The starting style: size and line height in dp.
    property real fontPixelSize: 14
    property real lineHeightPx: 0        // 0: the font's own line height
    // A fixed width in device pixels (divided by the device pixel ratio); below 0: none.
    property real targetWidthPx: -1

    readonly property real currentPixelSize: internal.size
    readonly property real currentLineHeight: internal.lineHeight

    color: "#FF000000"
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    clip: true
    width: targetWidthPx >= 0 ? targetWidthPx / (Window.window ? Window.window.devicePixelRatio : 1) : implicitWidth
    font.pixelSize: Math.max(1, Math.floor(internal.size + 0.5))
    lineHeightMode: internal.lineHeight > 0 ? Text.FixedHeight : Text.ProportionalHeight
    lineHeight: internal.lineHeight > 0 ? internal.lineHeight : 1.0

    QtObject {
        id: internal
        property real size: 14
        property real lineHeight: 0
        property bool started: false
        function check() {
            // the layout has no line limit, so lineCount is what the text really needs
            if (started && root.lineCount > root.maxLines && root.font.pixelSize > 1) {
                size = size * 0.9
                lineHeight = lineHeight * 0.9
                Qt.callLater(check) // the next pass, after the new layout
            }
        }
    }
    Component.onCompleted: {
        internal.size = fontPixelSize
        internal.lineHeight = lineHeightPx
        internal.started = true
        Qt.callLater(internal.check)
    }
    onLineCountChanged: Qt.callLater(internal.check)
    onMaxLinesChanged: Qt.callLater(internal.check)
    onWidthChanged: Qt.callLater(internal.check)
}
