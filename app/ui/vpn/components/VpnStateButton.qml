import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The connect button: a 12 dp rounded rectangle in `backgroundColor` with its label centred
// (text1, 17 dp, semi-bold); the caller gives its size.
//   VpnStateButton { width: 368; height: 52; backgroundColor: vm.state.buttonColor; label: vm.state.buttonText }
Item {
    id: root

    property color backgroundColor: AppColors.accent1
    // A TextData.
    property var label: null

    signal clicked()

    activeFocusOnTab: true
    Keys.onReturnPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    AppBackground {
        objectName: "connectButtonBackground"
        anchors.fill: parent
        cornerRadius: 12
        fillColor: root.backgroundColor
    }
    AppClickable {
        anchors.fill: parent
        color: AppColors.white
        cornerRadius: 12
        onClicked: root.clicked()

        PlainText {
            objectName: "connectButtonLabel"
            anchors.fill: parent
            text: AppTexts.text(root.label, AppTexts.revision)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: AppColors.text1
            font: AppTypography.mainFont(600, 17)
            lineHeight: 1.3
            elide: Text.ElideRight
        }
    }
    Rectangle {
        visible: root.activeFocus
        anchors.fill: parent
        anchors.margins: -3
        radius: 15
        color: "transparent"
        border.color: AppColors.white
        border.width: 2
    }
}
