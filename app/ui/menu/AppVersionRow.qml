import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// "Version x": with an update on offer followed by a green "Update" and its icon, otherwise by
// the refresh icon; the two cross-fade. A tap sends what fits the state at the moment of the tap
// (install, or check). The row is drawn 4 dp to the left of where it is laid out.
Item {
    id: root

    property string version
    property bool hasUpdate: false
    signal clicked()

    implicitWidth: row.implicitWidth + 8
    implicitHeight: row.implicitHeight + 4 + 2

    transform: Translate { x: -4 }

    AppClickable {
        objectName: "appVersionRow"
        y: 2
        width: row.implicitWidth + 8
        height: row.implicitHeight + 4
        cornerRadius: 4
        onClicked: root.clicked()

        Row {
            id: row
            x: 4
            y: 2
            spacing: 4

            PlainText {
                objectName: "appVersionText"
                anchors.verticalCenter: parent.verticalCenter
                text: AppTexts.resource("menu_version", [root.version], AppTexts.revision)
                color: AppColors.text2
                font.family: AppTypography.mainFamily
                font.pixelSize: 12
                lineHeightMode: Text.FixedHeight
                lineHeight: 12
            }
            Crossfade {
                anchors.verticalCenter: parent.verticalCenter
                targetState: root.hasUpdate
                delegate: Component {
                    Item {
                        id: indicator
                        required property var contentState
                        implicitWidth: contentState ? updateRow.implicitWidth : 18
                        implicitHeight: 18

                        Row {
                            id: updateRow
                            objectName: "appVersionUpdate"
                            visible: indicator.contentState
                            spacing: 1
                            PlainText {
                                anchors.verticalCenter: parent.verticalCenter
                                text: AppTexts.resource("need_to_update", [], AppTexts.revision)
                                color: AppColors.green1
                                font.family: AppTypography.mainFamily
                                font.weight: Font.Bold
                                font.pixelSize: 14
                                lineHeightMode: Text.FixedHeight
                                lineHeight: 14
                            }
                            DataImage {
                                width: 18
                                height: 18
                                imageData: Images.vectorIcon("Update")
                                tint: AppColors.green1
                            }
                        }
                        DataImage {
                            objectName: "appVersionRefresh"
                            visible: !indicator.contentState
                            width: 18
                            height: 18
                            imageData: Images.vectorIcon("Refresh")
                            tint: AppColors.text2
                        }
                    }
                }
            }
        }
    }
}
