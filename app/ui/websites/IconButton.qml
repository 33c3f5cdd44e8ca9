import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// A 36 dp round button with a built-in icon drawn 20 x 20 dp in text1, white press feedback.
//   IconButton { iconKey: "Save"; onClicked: save() }
AppClickable {
    id: root

    required property string iconKey

    width: 36
    height: 36
    implicitWidth: 36
    implicitHeight: 36
    color: AppColors.white
    cornerRadius: 18

    DataImage {
        objectName: "iconButtonImage"
        x: 8
        y: 8
        width: 20
        height: 20
        imageData: Images.vectorIcon(root.iconKey)
        tint: AppColors.text1
    }
}
