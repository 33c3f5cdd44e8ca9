import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// A pop-up's round image badge, 24 dp below what is above it: an 80 dp bg2 circle with a soft
// bg3 shadow and `image` in its inner 32 dp, tinted with `tint` (null: its own colours).
//   PopUpImage { anchors.horizontalCenter: parent.horizontalCenter; image: Images.vectorIcon("Error") }
Item {
    id: root

    property var image: null
    property var tint: AppColors.text1SemiTransparent

    implicitWidth: 80
    implicitHeight: 24 + 80

    Item {
        id: badge
        objectName: "popUpBadge"
        y: 24
        width: 80
        height: 80
        anchors.horizontalCenter: parent.horizontalCenter

        AppShadow {
            cornerRadius: 40
            color: AppColors.bg3
        }
        AppBackground {
            anchors.fill: parent
            circle: true
            fillColor: AppColors.bg2
        }
        DataImage {
            objectName: "popUpImage"
            anchors.fill: parent
            anchors.margins: 24
            imageData: root.image
            tint: root.tint
            contentScale: DataImage.FillWidth
            clipToCircle: false
        }
    }
}
