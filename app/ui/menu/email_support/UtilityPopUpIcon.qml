import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The round icon badge that heads small utility pop-ups: an 80 dp circle with a soft bg3 shadow
// on the frosted bg2 background, `image` in its inner 32 dp (24 dp of padding), tinted
// text1SemiTransparent. Place and size come from the caller, as for any item.
//   UtilityPopUpIcon { anchors.horizontalCenter: parent.horizontalCenter; image: Images.vectorIcon("Email") }
Item {
    id: root

    property var image: null

    implicitWidth: 80
    implicitHeight: 80

    AppShadow {
        cornerRadius: Math.min(root.width, root.height) / 2
        color: AppColors.bg3
    }
    ThickHazeEffect {
        objectName: "utilityIconBackground"
        anchors.fill: parent
        radius: Math.min(width, height) / 2
        tint: AppColors.bg2
    }
    DataImage {
        objectName: "utilityIconImage"
        anchors.fill: parent
        anchors.margins: 24
        imageData: root.image
        tint: AppColors.text1SemiTransparent
        contentScale: DataImage.Fit
        clipToCircle: false
    }
}
