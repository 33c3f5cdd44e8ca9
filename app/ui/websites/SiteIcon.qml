import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme

// A site's round icon: the picture cropped to fill the circle (tinted with `tint` when given),
// drawn `padding` dp inside it, with a 1 dp bg3 ring along the circle.
//   SiteIcon { width: 32; height: 32; icon: item.icon; tint: item.tint; padding: item.iconPadding }
Item {
    id: root

    required property var icon
    property var tint: null
    property real padding: 0

    DataImage {
        objectName: "siteIconPicture"
        anchors.fill: parent
        imageData: root.icon
        contentScale: DataImage.Crop
        horizontalBias: 0
        verticalBias: 0
        tint: root.tint
        clipToCircle: true
        // The picture in the inner square, the circle and its ring keeping their size.
        layerScale: width > 0 ? Math.max(0, width - 2 * root.padding) / width : 1
    }
    Rectangle {
        objectName: "siteIconRing"
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: AppColors.bg3
        antialiasing: true
    }
}
