import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Ui.Vpn.Components
import Tanvex.Ui.Vpn.Viewmodels

// The connect screen on a television: the bubble, the state art, the connect button and the
// server chip in the middle and, for a signed-in user, the login with a sign-out button at the
// top. The remote's arrows move between the three controls; focus starts on the connect button
// and goes back to it whenever it enters the screen from outside.
//   TVMainScreen { anchors.fill: parent; vm: connectScreenVM }
FocusScope {
    id: root

    required property VPNVM vm
    readonly property var uiState: vm ? vm.state : undefined
    readonly property bool ready: uiState !== undefined && uiState !== null
    readonly property bool loginShown: ready && uiState.loginShown

    // Focus entering the screen at any control moves on to the connect button; moves between the
    // controls keep the screen focused and change nothing.
    onActiveFocusChanged: if (activeFocus) Qt.callLater(() => { if (root.activeFocus) connect.forceActiveFocus() })

    Rectangle {
        anchors.fill: parent
        color: AppColors.bg1
    }
    DataImage {
        id: map
        objectName: "tvMap"
        // Height over width of the picture (before it has loaded: the built-in map's 240 / 400).
        readonly property real aspect: pictureSize.width > 0 ? pictureSize.height / pictureSize.width : 0.6
        width: root.width
        height: Math.round(root.width * aspect)
        anchors.verticalCenter: parent.verticalCenter
        contentScale: DataImage.FillWidth
        imageData: Images.resource("bg_main", "common_xpl")
    }
    Column {
        anchors.centerIn: parent

        Bubble {
            width: 360
            anchors.horizontalCenter: parent.horizontalCenter
            bubble: root.ready ? root.uiState.bubble : null
        }
        Item { width: 1; height: 8 }
        VPNStateImage {
            anchors.horizontalCenter: parent.horizontalCenter
            isConnecting: root.ready && root.uiState.isConnecting
            image: root.ready ? root.uiState.stateImage : null
            imageKey: root.ready ? root.uiState.stateImageKey : ""
        }
        Item { width: 1; height: 32 }
        VpnStateButton {
            id: connect
            objectName: "tvConnectButton"
            width: 360
            height: 56
            anchors.horizontalCenter: parent.horizontalCenter
            backgroundColor: root.ready ? root.uiState.buttonColor : AppColors.accent1
            label: root.ready ? root.uiState.buttonText : null
            TvFocus.tvInitialFocus: true
            TvFocus.tvFocusOrder: true
            TvFocus.up: root.loginShown ? signOut : null
            TvFocus.down: chip
            Keys.onEnterPressed: clicked()
            Keys.onSelectPressed: clicked()
            onClicked: root.vm.mainClick()
        }
        Item { width: 1; height: 12 }
        ServersButton {
            id: chip
            objectName: "tvServersButton"
            width: 360
            height: 52
            anchors.horizontalCenter: parent.horizontalCenter
            label: root.ready ? root.uiState.serverLabel : null
            icon: root.ready ? root.uiState.serverIcon : "optimal"
            countryCode: root.ready ? root.uiState.serverCountryCode : ""
            TvFocus.tvFocusOrder: true
            TvFocus.up: connect
            Keys.onEnterPressed: if (enabled) clicked()
            Keys.onSelectPressed: if (enabled) clicked()
            onClicked: root.vm.serversClick()
        }
    }
    Text {
        objectName: "tvLogin"
        visible: root.loginShown
        x: 48
        y: 48
        width: root.width - 96
        text: root.ready ? root.uiState.login : ""
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideMiddle
        color: AppColors.text1SemiTransparent
        font: AppTypography.mainFont(500, 16)
    }
    SecondaryButton {
        id: signOut
        objectName: "tvSignOut"
        visible: root.loginShown
        width: 160
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 48
        anchors.rightMargin: 48
        modifier: AppButtonsDefaults.modifier({ fixedHeight: 44 })
        text: AppTexts.resource("account_account_info_logout", [], AppTexts.revision)
        activeFocusOnTab: visible
        TvFocus.tvFocusOrder: true
        TvFocus.down: connect
        Keys.onReturnPressed: root.vm.logout()
        Keys.onEnterPressed: root.vm.logout()
        Keys.onSelectPressed: root.vm.logout()
        onClicked: root.vm.logout()
    }
    Rectangle {
        visible: signOut.activeFocus
        anchors.fill: signOut
        anchors.margins: -3
        radius: 12
        color: "transparent"
        border.color: AppColors.white
        border.width: 2
    }
}
