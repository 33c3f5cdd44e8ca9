import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme

// The backdrop: bg1 with the map across the full width, a third of the way down the free height.
Rectangle {
    id: root

    color: AppColors.bg1

    DataImage {
        objectName: "mapBackground"
        // Height over width of the picture (before it has loaded: the built-in map's 240 / 400).
        readonly property real aspect: pictureSize.width > 0 ? pictureSize.height / pictureSize.width : 0.6
        width: root.width
        height: Math.round(root.width * aspect)
        y: Math.round(Math.max(0, root.height - height) / 3)
        contentScale: DataImage.FillWidth
        imageData: Images.resource("bg_main", "common_xpl")
    }
}
