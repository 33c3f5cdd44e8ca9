import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Ui.Share

// The QR pop-up for its model `vm` (a QR pop-up model): the code of the model's text is made once
// when the pop-up appears; until it is there only the scrim shows, then the panel fades in over
// 220 ms after 90 ms while growing from 0.92. Without a code nothing but the scrim shows.
Item {
    id: root

    required property var vm
    property real availableWidth: parent ? parent.width : 0
    readonly property bool ready: code.image !== null && code.image !== undefined

    objectName: "shareQrPopUp"
    width: ready ? content.width : 0
    height: ready ? content.height : 0

    QRCodeRequest {
        id: code
        popUp: root.vm
    }

    AnimatedNumber {
        id: appear
        spec: Easings.tween(220, Easings.fastOutSlowIn, 90)
        target: root.ready ? 1 : 0
    }

    QRPopUpContent {
        id: content
        visible: root.ready
        availableWidth: root.availableWidth
        model: root.vm
        image: root.ready ? code.image : null
        opacity: appear.value
        scale: 0.92 + 0.08 * appear.value
    }
}
