import QtQuick
import Tanvex.Presentation.Images

// The code's picture across the panel with 52 dp on the left and the right: square, its corners
// rounded by 8 dp, its modules kept sharp.
Item {
    id: root

    property var image: null

    implicitHeight: width - 104
    height: implicitHeight

    DataImage {
        objectName: "shareQrImage"
        x: 52
        width: root.width - 104
        height: width
        imageData: root.image
        cornerRadius: 8
        smooth: false
        verticalBias: 0
    }
}
