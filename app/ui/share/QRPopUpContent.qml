import QtQuick
import Tanvex.App.Theme.Accent
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Share

// The QR panel: the pop-up panel made square, the close button 12 dp inside its top end corner
// (it dismisses the QR pop-up) and the code in the middle.
PopUpBg {
    id: root

    property var model: null
    property var image: null

    objectName: "shareQrPanel"
    height: width

    QRImage {
        anchors.centerIn: parent
        width: root.width
        image: root.image
    }
    CloseButton {
        objectName: "shareQrClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        onClicked: root.model.onDismiss()
    }
}
