import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Ui.Vpn.Components
import Tanvex.Presentation.Uikit

// The server just connected: its flag in a ringed circle (the optimal-server icon when it has
// none), then the country, the city and the address.
Row {
    id: root

    property string countryCode
    property string countryName
    property string city
    property string ip

    spacing: 12

    Item {
        width: 32
        height: 32
        anchors.verticalCenter: parent.verticalCenter

        RoundFlag {
            id: flag
            objectName: "bubbleFlag"
            anchors.fill: parent
            countryCode: root.countryCode
            borderColor: AppColors.bg3
            borderWidth: 1
        }
        DataImage {
            objectName: "bubbleFlagFallback"
            visible: !flag.hasFlag
            anchors.fill: parent
            clipToCircle: true
            contentScale: DataImage.Crop
            imageData: Images.resource("ic_optimal", "common_xpl")
        }
        Rectangle {
            visible: !flag.hasFlag
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.color: AppColors.bg3
            border.width: 1
        }
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter

        PlainText {
            objectName: "bubbleCountry"
            text: root.countryName
            color: AppColors.text1
            font: AppTypography.mainFont(600, 14)
        }
        PlainText {
            objectName: "bubbleCity"
            text: root.city
            color: AppColors.text1SemiTransparent
            font: AppTypography.mainFont(600, 14)
        }
        PlainText {
            objectName: "bubbleIp"
            text: root.ip
            color: AppColors.text1
            font: AppTypography.mainFont(400, 13)
        }
    }
}
