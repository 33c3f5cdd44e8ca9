import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The built-in rows: 56 dp each, the selected one on bg2, the label then the row's trailing
// content; a tap sends the row's option.
Column {
    id: root

    property var items: []
    signal optionClicked(int id)

    Repeater {
        model: root.items
        delegate: Item {
            id: row
            objectName: "menuOption"
            required property var modelData
            width: root.width
            height: 56

            Rectangle {
                anchors.fill: parent
                visible: row.modelData.selected
                color: AppColors.bg2
            }
            AppClickable {
                objectName: "menuOption_" + row.modelData.name
                anchors.fill: parent
                color: AppColors.white
                onClicked: root.optionClicked(row.modelData.id)

                PlainText {
                    objectName: "menuOptionLabel"
                    x: 20
                    width: parent.width - 40 - trailing.width
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppTexts.text(row.modelData.text, AppTexts.revision)
                    color: AppColors.text1
                    elide: Text.ElideRight
                    font.family: AppTypography.mainFamily
                    font.weight: Font.DemiBold
                    font.pixelSize: 15
                }
                MenuItemTrailingContent {
                    id: trailing
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    badge: row.modelData.hasTrailingBadge
                }
            }
        }
    }
}
