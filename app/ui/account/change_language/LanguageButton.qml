import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Servers.Components
import Tanvex.Ui.Servers.Model

// The face of the language button: on a bg4 rounded rectangle (8 dp corners) 32 dp high, the
// language's flag in a 16 dp circle, its short name (12 dp, medium, text2) and a down arrow.
// Clickable as a whole.
AppClickable {
    id: root

    // A country value (the selected language), or null.
    property var country: null

    cornerRadius: 8
    implicitWidth: row.implicitWidth + 8
    implicitHeight: 32

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: AppColors.bg4
        z: -1
    }
    Row {
        id: row
        objectName: "languageButtonRow"
        x: 4
        height: parent.height
        spacing: 4

        Item {
            width: 8 + 16 + 4
            height: parent.height
            Loader {
                objectName: "languageButtonFlag"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                active: root.country !== null && root.country !== undefined
                sourceComponent: BaseCountryIconUI {
                    icon: root.country.icon
                    clipToCircle: true
                }
            }
        }
        PlainText {
            objectName: "languageButtonText"
            anchors.verticalCenter: parent.verticalCenter
            text: root.country !== null && root.country !== undefined ? AppTexts.text(root.country.shortText, AppTexts.revision) : ""
            color: AppColors.text2
            font: AppTypography.mainFont(500, 12)
        }
        DataImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            imageData: Images.resource("ic_country_down", "common_xpl")
        }
    }
}
