import QtQuick
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Images
import Tanvex.Presentation.Uikit

// The picture of the selected tab ("share_image" or "affiliate_image"), standing on the card:
// fitted inside the whole height and at most 260 wide, centred at the bottom. Another tab's
// picture cross-fades in over 300 ms.
Crossfade {
    id: root

    // ShareState.Tab: 0 Share, 1 Affiliate.
    property int tab: 1

    targetState: tab
    spec: Easings.tween(300, Easings.cubicBezier(0.4, 0, 0.2, 1))
    clip: true
    delegate: Component {
        Item {
            required property var contentState

            width: root.width
            height: root.height

            DataImage {
                objectName: "shareImagePicture"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                width: Math.min(260, parent.width)
                height: parent.height
                imageData: Images.resource(contentState === 0 ? "share_image" : "affiliate_image", "common_xpl")
                contentScale: DataImage.Fit
                verticalBias: 1
            }
        }
    }
}
