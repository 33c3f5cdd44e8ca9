import QtQuick
import Tanvex.App.Loading
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The window's layers: the screens (the children), the pop-up layer (`popUps`) above them and
// the loading overlay for `loadingInfo` (a LoadingInfo, or null) between the two, or above the
// pop-ups with `isOnTop`. While a loading is shown the screens take no pointer input and the
// overlay (black at 80 %) swallows every click; the pop-ups keep theirs unless the overlay lies
// above them.
//   LoadingBox {
//       anchors.fill: parent
//       loadingInfo: root.vm.loadingInfo
//       isOnTop: root.vm.loadingOnTop
//       popUps: PopUpLayer { anchors.fill: parent; ... }
//       PopUpCoveredStack { anchors.fill: parent; ... }
//   }
Item {
    id: root

    property var loadingInfo: null
    property bool isOnTop: false
    property alias popUps: popUpLayer.data
    default property alias content: screens.data
    readonly property bool loading: Loading.present(loadingInfo)

    Item {
        id: screens
        objectName: "loadingBoxScreens"
        anchors.fill: parent

        EnabledArea {
            inputEnabled: !root.loading
        }
    }
    Item {
        id: popUpLayer
        objectName: "loadingBoxPopUps"
        anchors.fill: parent
        z: 2
    }
    LoadingIndication {
        objectName: "loadingIndication"
        anchors.fill: parent
        loadingInfo: root.loadingInfo
        zIndex: root.isOnTop ? 3 : 1
        inputBlocked: root.loading
        dimColor: Graphics.hazeColor(AppColors.black, 0.8)
    }
}
