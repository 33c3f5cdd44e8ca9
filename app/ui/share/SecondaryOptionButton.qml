import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Animation

// "Share QR code" under the main button while the Share tab is shown (16 dp below it, the
// standard button size). Showing, it grows out of its centre line while fading in; hiding, it
// shrinks towards it while fading out, all on a critically damped spring of stiffness 400, clipped
// to the height it has reached.
Item {
    id: root

    property bool shown: false
    readonly property Item button: button

    signal clicked()

    objectName: "shareSecondaryButton"
    // The share of its height shown.
    readonly property real expansion: grow.value

    implicitHeight: button.implicitHeight * grow.value
    height: implicitHeight
    clip: true
    opacity: fade.value
    visible: grow.value > 0

    SpringNumber {
        id: grow
        spec: Easings.spring(1, 400, 0.005)
        target: root.shown ? 1 : 0
    }
    SpringNumber {
        id: fade
        spec: Easings.spring(1, 400)
        target: root.shown ? 1 : 0
    }

    SecondaryButton {
        id: button
        objectName: "shareQrButton"
        width: root.width
        height: implicitHeight
        y: (root.height - height) / 2
        text: AppTexts.resource("share_share_qr_code", [], AppTexts.revision)
        modifier: AppButtonsDefaults.modifier({ leftPadding: 16, rightPadding: 16, bottomPadding: 16, fixedHeight: 52,
                                                defaultWidth: true, maxWidth: 400 })
        onClicked: root.clicked()
    }
}
