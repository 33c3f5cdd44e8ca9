import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme

// The backdrop: bg1 with the map across the full width, a third of the way down the free height.
Rectangle {
    id: root

    color: AppColors.bg1

    DataImage {
        objectName: "mapBackground"
        width: root.width
        // The picture is 400 x 240.
        height: Math.round(root.width * 0.6)
        y: Math.round(Math.max(0, root.height - height) / 3)
        contentScale: DataImage.FillWidth
        imageData: Images.resource("bg_main", "common_xpl")
    }
}
