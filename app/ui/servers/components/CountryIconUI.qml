import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.Ui.Servers.Components

// The round icon of a server row, 30 dp: the picture in a circle 0.75 dp inside the square, a
// 2 dp bg4 ring over a flag's edge, and while `selected` the badge: a bg4 disc of radius 7 with
// a green1 disc of radius 5 on it, centred at (width - 7, height - 5.25) and not cut by the
// circle (it overhangs the square's bottom by 1.75 dp).
//   CountryIconUI { icon: row.icon; selected: row.selected }
Item {
    id: root

    required property var icon
    property bool selected: false

    implicitWidth: 30
    implicitHeight: 30
    width: 30
    height: 30

    BaseCountryIconUI {
        objectName: "countryIconPicture"
        x: 0.75
        y: 0.75
        width: parent.width - 1.5
        height: parent.height - 1.5
        icon: root.icon
        clipToCircle: true
    }
    Rectangle {
        objectName: "countryIconRing"
        visible: root.icon.regionalFlag
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: AppColors.bg4
        antialiasing: true
    }
    Item {
        objectName: "countryIconBadge"
        visible: root.selected
        readonly property real centreX: root.width - 7
        readonly property real centreY: root.height - 0.75 * 7

        Rectangle {
            x: parent.centreX - 7
            y: parent.centreY - 7
            width: 14
            height: 14
            radius: 7
            color: AppColors.bg4
            antialiasing: true
        }
        Rectangle {
            x: parent.centreX - 5
            y: parent.centreY - 5
            width: 10
            height: 10
            radius: 5
            color: AppColors.green1
            antialiasing: true
        }
    }
}
