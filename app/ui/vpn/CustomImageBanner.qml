import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Vpn.Components

// The picture banner: the remote picture across the full width, its height following the
// picture's shape, with corners rounded 20 dp; a press calls `clicked`.
AppClickable {
    id: root

    // An ImageData (a web picture).
    property var image: null
    // Height over width of the picture (before it has loaded: a banner's usual shape).
    property real aspect: picture.pictureSize.width > 0 ? picture.pictureSize.height / picture.pictureSize.width
                                                        : 96 / 328

    height: Math.round(width * aspect)
    cornerRadius: 20

    DataImage {
        id: picture
        objectName: "imageBanner"
        anchors.fill: parent
        contentScale: DataImage.FillWidth
        imageData: root.image
    }
    // The rounded clip, painted in the screen's colour.
    CornerMask {
        anchors.fill: parent
        radius: 20
        color: AppColors.bg1
    }
}
