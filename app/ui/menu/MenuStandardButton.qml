import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// A plain menu entry: a 48 dp strip with 16 dp margins, filled bg3 when selected; the label
// (semi-bold when selected) takes the width before the row's trailing content.
//   MenuStandardButton { width: parent.width; text: "Support"; onClicked: ... }
AppClickable {
    id: root

    property string text
    property bool selected: false
    property bool badge: false

    implicitHeight: 48
    height: 48

    Item {
        id: body
        x: 16
        width: root.width - 32
        height: parent.height

        AppBackground {
            anchors.fill: parent
            visible: root.selected
            fillColor: AppColors.bg3
            cornerRadius: 0.2 * body.height
        }
        PlainText {
            objectName: "menuStandardLabel"
            x: 16
            width: body.width - 32 - trailing.width
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: AppColors.text1
            elide: Text.ElideRight
            font.family: AppTypography.displayFamily
            font.weight: root.selected ? Font.DemiBold : Font.Normal
            font.pixelSize: 16
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
            verticalAlignment: Text.AlignVCenter
        }
        MenuItemTrailingContent {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            badge: root.badge
        }
    }
}
