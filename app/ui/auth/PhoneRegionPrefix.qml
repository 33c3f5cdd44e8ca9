import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Auth

// Before a phone number: the flag of "cn" in a 20 dp circle (the optimal-server picture when
// there is no such flag), then "+86" in the display font.
Row {
    objectName: "phoneRegionPrefix"
    leftPadding: 3

    Item {
        width: 20
        height: 20
        anchors.verticalCenter: parent.verticalCenter
        RegionFlag {
            id: flag
            objectName: "phoneRegionFlag"
            anchors.fill: parent
            countryCode: "cn"
        }
        DataImage {
            objectName: "phoneRegionFallback"
            visible: !flag.available
            anchors.fill: parent
            clipToCircle: true
            contentScale: DataImage.Crop
            imageData: visible ? Images.resource("ic_optimal", "common_xpl") : null
        }
    }
    PlainText {
        objectName: "phoneRegionCode"
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 6
        rightPadding: 6
        color: AppColors.text1
        font: AppTypography.displayFont(500, Density.sp(16))
        text: "+86"
    }
}
