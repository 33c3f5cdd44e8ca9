import QtQuick
import Tanvex.Presentation.Uikit

// A black veil over the item it fills, for a transition factor: alpha (1 - factor) x 0.5, so
// 0 gives a half-dark veil and 1 none.
//   Item { ScreenContent {}; FadeVeil { factor: progress } }
Rectangle {
    property real factor: 1
    anchors.fill: parent
    color: "black"
    opacity: Transitions.fadeVeilAlpha(factor)
    visible: opacity > 0
}
