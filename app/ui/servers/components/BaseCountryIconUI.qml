import QtQuick
import Tanvex.Presentation.Images
import Tanvex.Ui.Servers.Components

// The picture of a CountryIcon filling its box: the optimal server's or the personal servers'
// image, or the flag of the code; a code without a flag shows the optimal server's image
// instead. All cropped to fill; `clipToCircle` cuts them to the circle inside the box (painted).
// The two images are drawn in their own colours: they are coloured discs made for the dark
// theme, which a white tint would turn into plain white circles.
//   BaseCountryIconUI { width: 28; height: 28; icon: row.icon; clipToCircle: true }
Item {
    id: root

    required property var icon
    property bool clipToCircle: false

    readonly property bool flagShown: icon.regionalFlag && flag.available

    FlagPicture {
        id: flag
        objectName: "countryFlag"
        anchors.fill: parent
        visible: root.flagShown
        code: root.icon.regionalFlag ? root.icon.code : ""
        clipToCircle: root.clipToCircle
    }
    DataImage {
        objectName: "countryIconImage"
        anchors.fill: parent
        visible: !root.flagShown
        imageData: Images.resource(root.icon.personal ? "ic_personal" : "ic_optimal", "common_xpl")
        contentScale: DataImage.Crop
        verticalBias: 0
        clipToCircle: root.clipToCircle
    }
}
