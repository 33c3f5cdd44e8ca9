import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The number of a step in a 28 dp bg3 badge with corners a fifth of its height, 8 dp before
// what follows it.
Item {
    id: root

    property int number: 1

    objectName: "instructionNumber"
    implicitWidth: 28 + 8
    implicitHeight: 28
    width: implicitWidth
    height: implicitHeight

    Item {
        id: badge
        objectName: "instructionBadge"
        width: 28
        height: 28

        AppBackground {
            anchors.fill: parent
            cornerRadius: badge.height / 5
            fillColor: AppColors.bg3
        }
        PlainText {
            anchors.centerIn: parent
            text: root.number
            color: AppColors.text1
            font: AppTypography.displayFont(700, 18)
        }
    }
}
