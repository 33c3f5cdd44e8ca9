import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.ChangeLanguage
import Tanvex.Ui.Servers.Components
import Tanvex.Ui.Servers.Model

// The language list under the language button: 24 dp below it, a bg4 panel with 12 dp corners,
// a soft bg2 shadow and 12 dp padding, one 78 x 52 dp tile per language, 12 dp apart. A tile
// shows the flag (16 dp circle) over the name (14 dp): on the selected tile text2 semi-bold on
// bg3, on the others accent1 regular without a background. A tile sends its language.
Item {
    id: root

    property var countries: []
    property ChangeLanguageVM languageVM: null

    implicitWidth: panel.width
    implicitHeight: 24 + panel.height

    Rectangle {
        id: panel
        objectName: "languagePanel"
        y: 24
        width: tiles.width + 24
        height: tiles.height + 24
        radius: 12
        color: AppColors.bg4

        AppShadow {
            cornerRadius: 12
            color: AppColors.bg2
        }
        Row {
            id: tiles
            x: 12
            y: 12
            spacing: 12

            Repeater {
                model: root.countries
                delegate: AppClickable {
                    id: tile
                    required property var modelData
                    objectName: "languageTile_" + modelData.id
                    width: 78
                    height: 52
                    cornerRadius: 12
                    onClicked: root.languageVM.changeLanguage(modelData.id)

                    Rectangle {
                        anchors.fill: parent
                        z: -1
                        radius: 12
                        color: AppColors.bg3
                        visible: tile.modelData.selected
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 4

                        BaseCountryIconUI {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 16
                            height: 16
                            icon: tile.modelData.icon
                            clipToCircle: true
                        }
                        PlainText {
                            objectName: "languageTileText"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: AppTexts.text(tile.modelData.text, AppTexts.revision)
                            color: tile.modelData.selected ? AppColors.text2 : AppColors.accent1
                            font: AppTypography.mainFont(tile.modelData.selected ? 600 : 400, 14)
                        }
                    }
                }
            }
        }
    }
}
