import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Images
import Tanvex.Ui.Vpn.Components

// The state art, 220 dp high, with the pulsing halo behind it while connecting. A new art (another
// key) fades in over 150 ms while the previous one fades out over 100 ms after 130 ms.
//   VPNStateImage { isConnecting: vm.state.isConnecting; image: vm.state.stateImage; imageKey: vm.state.stateImageKey }
Item {
    id: root

    property bool isConnecting: false
    property var image: null
    // Changes exactly when `image` does.
    property string imageKey
    readonly property real haloOpacity: halo.value

    implicitWidth: 220
    implicitHeight: 220

    HaloPulse {
        id: halo
        connecting: root.isConnecting
    }

    DataImage {
        objectName: "stateHalo"
        width: 220
        height: 220
        opacity: halo.value
        visible: opacity > 0
        contentScale: DataImage.FillHeight
        imageData: Images.resource("bg_status_connecting", "common_xpl")
    }

    // Two layers take turns: the one showing the current art and the one fading out the last.
    QtObject {
        id: switcher
        property bool firstShows: true
        property string shownKey: ""

        function show(key, image) {
            const incoming = firstShows ? second : first
            const outgoing = firstShows ? first : second
            incoming.imageData = image
            incoming.fade.spec = Easings.tween(150, Easings.linear)
            incoming.fade.snapTo(0)
            incoming.fade.target = 1
            outgoing.fade.spec = Easings.tween(100, Easings.linear, 130)
            outgoing.fade.target = 0
            firstShows = !firstShows
            shownKey = key
        }
    }
    Component.onCompleted: {
        first.imageData = image
        switcher.shownKey = imageKey
    }
    onImageKeyChanged: if (imageKey !== switcher.shownKey) switcher.show(imageKey, image)

    DataImage {
        id: first
        objectName: "stateArtFirst"
        property alias fade: firstFade
        width: 220
        height: 220
        opacity: firstFade.value
        contentScale: DataImage.FillHeight
        AnimatedNumber { id: firstFade; target: 1 }
    }
    DataImage {
        id: second
        objectName: "stateArtSecond"
        property alias fade: secondFade
        width: 220
        height: 220
        opacity: secondFade.value
        contentScale: DataImage.FillHeight
        AnimatedNumber { id: secondFade; target: 0 }
    }
}
