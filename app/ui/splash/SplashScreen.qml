import QtQuick
import Tanvex.App.Widgets
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme

// The first screen of every launch: the splash picture, 288 x 288 dp in the centre of a bg1
// window, and the app's loading indicator, 48 x 48 dp, horizontally centred with its top edge at
// three quarters of the height left free by it. It takes no input of its own.
Rectangle {
    id: root

    color: AppColors.bg1

    DataImage {
        objectName: "splashImage"
        width: 288
        height: 288
        anchors.centerIn: parent
        imageData: Images.resource("splash", "common_xpl")
    }

    LoadingIndicator {
        objectName: "splashIndicator"
        width: 48
        height: 48
        x: (root.width - width) / 2
        // Weighted spacers of 3 above and 1 below share the free height.
        y: (root.height - height) * 3 / 4
    }
}
