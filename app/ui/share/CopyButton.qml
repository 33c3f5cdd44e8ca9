import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Uikit

// The round copy button of the code's step: the Copy icon (22 dp) in a 28 dp circle, 4 dp after
// the text. Each click is reported once.
Item {
    id: root

    signal clicked()

    objectName: "shareCopyButton"
    implicitWidth: 4 + 28
    implicitHeight: 28
    width: implicitWidth
    height: implicitHeight

    AppClickable {
        objectName: "shareCopyClickable"
        x: 4
        width: 28
        height: 28
        cornerRadius: 14
        onClicked: root.clicked()

        DataImage {
            anchors.fill: parent
            anchors.margins: 3
            imageData: Images.vectorIcon("Copy")
            clipToCircle: true
        }
    }
}
