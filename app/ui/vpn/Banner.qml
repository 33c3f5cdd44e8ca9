import QtQuick
import Tanvex.Ui.Vpn
import Tanvex.Ui.Vpn.Components

// The banner slot: a picture banner, a text banner, or nothing. A press calls `clicked` (the
// screen sends the banner's own action).
Item {
    id: root

    // A bannerUi, or null.
    property var banner: null

    signal clicked()

    implicitHeight: loader.item ? loader.item.height : 0

    Loader {
        id: loader
        width: root.width
        sourceComponent: root.banner === null || root.banner === undefined ? null
                         : root.banner.isImage ? picture : text
    }
    Component {
        id: picture
        CustomImageBanner {
            width: root.width
            image: root.banner ? root.banner.image : null
            onClicked: root.clicked()
        }
    }
    Component {
        id: text
        InfoBanner {
            anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
            banner: root.banner
            onClicked: root.clicked()
        }
    }
}
