import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The menu's head: the app icon, the app name over the version row and, when shown, the round
// settings button with the gear.
Item {
    id: root

    property string version
    property bool showSettings: false
    property bool hasUpdate: false
    signal versionClicked()
    signal settingsClicked()

    implicitHeight: Math.max(40, nameColumn.implicitHeight)

    DataImage {
        id: icon
        objectName: "menuAppIcon"
        x: 16
        width: 40
        height: 40
        anchors.verticalCenter: parent.verticalCenter
        imageData: Images.resource("app_icon", "common_xpl")
        contentScale: DataImage.FillBounds
    }
    Column {
        id: nameColumn
        x: icon.x + icon.width + 16
        width: (settings.visible ? settings.x - 16 : root.width - 16) - x
        anchors.verticalCenter: parent.verticalCenter

        PlainText {
            objectName: "menuAppName"
            width: parent.width
            text: AppTexts.resource("app_name", [], AppTexts.revision)
            color: AppColors.text1
            elide: Text.ElideRight
            font.family: AppTypography.mainFamily
            font.weight: Font.DemiBold
            font.pixelSize: 16
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
        }
        AppVersionRow {
            version: root.version
            hasUpdate: root.hasUpdate
            onClicked: root.versionClicked()
        }
    }
    AppClickable {
        id: settings
        objectName: "menuSettings"
        visible: root.showSettings
        x: root.width - 16 - width
        width: 40
        height: 40
        anchors.verticalCenter: parent.verticalCenter
        cornerRadius: 20
        onClicked: root.settingsClicked()

        Gearshape {
            objectName: "menuGear"
            x: 10
            y: 10
            width: 20
            height: 20
            color: AppColors.white
        }
    }
}
