import QtQuick
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Vpn
import Tanvex.Ui.Vpn.Viewmodels

// The banner and, at the end edge under it, the promotion button: at least 130 dp high, as wide
// as the content column (16 dp from the sides, at most 500 dp on wide windows).
Item {
    id: root

    property var uiState
    property VPNVM actions: null
    readonly property bool ready: uiState !== undefined && uiState !== null

    width: {
        const fixed = SizeAdaptive.contentWidthWith(Density.screenSize, 16, 500)
        return fixed < 0 ? (parent ? parent.width - 32 : 368) : fixed
    }
    height: Math.max(130, column.height)

    Column {
        id: column
        width: parent.width

        Banner {
            objectName: "banner"
            width: parent.width
            banner: root.ready ? root.uiState.banner : null
            onClicked: if (root.actions) root.actions.bannerClick()
        }
        Item {
            width: 1
            height: SizeAdaptive.downScaleForShorts(Density.screenSize, 12)
        }
        OfferButton {
            objectName: "promotionButton"
            anchors.right: parent.right
            shown: root.ready && root.uiState.hasPromotion
            label: root.ready ? root.uiState.promotionText : null
            image: root.ready ? root.uiState.promotionImage : null
            onClicked: if (root.actions) root.actions.promoteClick()
        }
    }
}
