import QtQuick
import QtQuick.Shapes
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets as Widgets
import Tanvex.Presentation.Cupertino
import Tanvex.Presentation.Theme
import Tanvex.Ui.Settings.Platform

// The platform's rows of the settings screen: "Run on Startup" with its description, the power
// icon and the switch. A tap on the row and a change of the switch each toggle the stored value
// once (the switch's own new value is not used).
//   PlatformSettingsItems { width: parent.width; vm: root.vm.platformSettings }
Item {
    id: root

    required property PlatformSettingsVM vm

    implicitHeight: 72

    RoundedRect {
        objectName: "runOnStartUpRow"
        anchors.fill: parent
        color: AppColors.bg2
        // The first row of a grouped block: rounded top, square bottom.
        topLeftRadius: 8
        topRightRadius: 8

        MouseArea {
            anchors.fill: parent
            onClicked: root.vm.toggleRunOnMain()
        }

        Shape {
            id: icon
            objectName: "powerIcon"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 23.9062
            height: 25.2773
            ShapePath {
                fillColor: AppColors.white
                strokeWidth: -1
                PathSvg {
                    path: "M11.9531 24.5859 C18.4922 24.5859 23.9062 19.1602 23.9062 12.6328 C23.9062 9.0352 22.2656 5.918 20.0156 3.8672 C18.9844 2.9297 17.6602 4.3242 18.6797 5.2969 C20.6719 7.1133 21.9023 9.7148 21.9141 12.6328 C21.9258 18.1641 17.4844 22.5938 11.9531 22.5938 C6.4219 22.5938 2.0039 18.1641 2.0039 12.6328 C2.0156 9.6914 3.2461 7.1016 5.2266 5.2852 C6.2578 4.3008 4.9219 2.918 3.8906 3.8555 C1.6289 5.9063 0 9.0352 0 12.6328 C0 19.1602 5.4258 24.5859 11.9531 24.5859 Z M11.9531 12.5156 C12.5156 12.5156 12.9023 12.1055 12.9023 11.5195 L12.9023 0.9961 C12.9023 0.3984 12.5156 0 11.9531 0 C11.3906 0 11.0156 0.3984 11.0156 0.9961 L11.0156 11.5195 C11.0156 12.1055 11.3906 12.5156 11.9531 12.5156 Z"
                }
            }
        }

        Column {
            anchors.left: icon.right
            anchors.leftMargin: 16
            anchors.right: toggle.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                objectName: "runOnStartUpTitle"
                width: parent.width
                text: AppTexts.resource("settings_run_on_launch_title", [], AppTexts.revision)
                color: AppColors.text1
                font: AppTypography.mainFont(600, 15)
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: AppTexts.resource("settings_run_on_launch_description", [], AppTexts.revision)
                color: AppColors.text2
                font: AppTypography.mainFont(400, 13)
                wrapMode: Text.WordWrap
            }
        }

        Widgets.Switch {
            id: toggle
            objectName: "runOnStartUpSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            checked: root.vm.state.runOnStartUpEnabled
            onCheckedChange: root.vm.toggleRunOnMain()
        }
    }
}
