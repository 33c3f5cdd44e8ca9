import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Ui.Vpn.Components
import Tanvex.Presentation.Uikit

// The current-server chip: the outlined button with the country's flag (the optimal or personal
// icon) at the start, the server's label in the centre and a forward chevron at the end.
//   ServersButton { width: 368; label: vm.state.serverLabel; icon: vm.state.serverIcon
//                   countryCode: vm.state.serverCountryCode; onClicked: vm.serversClick() }
SecondaryButton {
    id: root

    // A TextData.
    property var label: null
    // "optimal", "personal" or "flag".
    property string icon: "optimal"
    property string countryCode

    modifier: AppButtonsDefaults.emptyModifier
    activeFocusOnTab: true
    Keys.onReturnPressed: if (root.enabled) root.clicked()
    Keys.onSpacePressed: if (root.enabled) root.clicked()

    Item {
        width: root.bodyItem.width
        height: root.bodyItem.height

        Item {
            objectName: "chipIcon"
            x: 16
            width: 24
            height: 24
            anchors.verticalCenter: parent.verticalCenter

            RoundFlag {
                id: flag
                objectName: "chipFlag"
                anchors.fill: parent
                countryCode: root.icon === "flag" ? root.countryCode : ""
            }
            DataImage {
                objectName: "chipIconFallback"
                visible: !flag.hasFlag
                anchors.fill: parent
                clipToCircle: true
                contentScale: DataImage.Crop
                imageData: root.icon === "personal" ? Images.vectorIcon("Profile")
                                                    : Images.resource("ic_optimal", "common_xpl")
            }
        }
        PlainText {
            objectName: "chipLabel"
            anchors.centerIn: parent
            width: parent.width - 2 * 52
            text: AppTexts.text(root.label, AppTexts.revision)
            horizontalAlignment: Text.AlignHCenter
            color: AppColors.white
            font: AppTypography.mainFont(600, 17)
            lineHeight: 1.3
            elide: Text.ElideRight
        }
        DataImage {
            objectName: "chipChevron"
            width: 24
            height: 24
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            imageData: Images.vectorIcon("Right")
        }
        Rectangle {
            visible: root.activeFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: 13
            color: "transparent"
            border.color: AppColors.white
            border.width: 2
        }
    }
}
