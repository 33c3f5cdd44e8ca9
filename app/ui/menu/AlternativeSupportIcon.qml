import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// One contact link: its picture, 40 x 40 with 12 dp corners; a tap hands on its kind and address.
AppClickable {
    id: root

    property string type
    property string image
    property string url
    signal linkClicked(string type, string url)

    width: 40
    height: 40
    color: AppColors.white
    cornerRadius: 12
    onClicked: root.linkClicked(root.type, root.url)

    DataImage {
        anchors.fill: parent
        imageData: Images.resource(root.image, "common_xpl")
        contentScale: DataImage.FillBounds
    }
}
