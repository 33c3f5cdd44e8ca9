import QtQuick
import Tanvex.App.Texts
import Tanvex.Presentation.Theme
import Tanvex.Ui.Websites
import Tanvex.Presentation.Uikit

// The head of a website row, 56 dp high: the 32 dp round icon (tinted with `tint` when given,
// the picture `iconPadding` dp inside the circle) and, 12 dp after it, the short name on one
// line, 16 dp semi-bold in text1, cut with an ellipsis; both centred vertically. The two are the
// shared elements "site_image" and "site_shortname" of `sharedScope` (the row's switch).
//   StaticHeaderLayout { width: 240; icon: item.icon; tint: item.tint; iconPadding: 6; title: item.title }
Item {
    id: root

    required property var icon
    property var tint: null
    property real iconPadding: 0
    required property var title
    property var sharedScope: null

    implicitWidth: 44
    implicitHeight: 56
    height: 56

    SharedElement {
        id: image
        key: "site_image"
        sharedScope: root.sharedScope
        x: 0
        y: 12
        width: 32
        height: 32

        SiteIcon {
            anchors.fill: parent
            icon: root.icon
            tint: root.tint
            padding: root.iconPadding
        }
    }
    SharedElement {
        key: "site_shortname"
        sharedScope: root.sharedScope
        x: 44
        y: Math.round((56 - height) / 2)
        width: Math.max(0, root.width - 44)
        height: name.implicitHeight

        PlainText {
            id: name
            objectName: "siteShortName"
            width: parent.width
            text: AppTexts.text(root.title, AppTexts.revision)
            color: AppColors.text1
            font.pixelSize: 16
            font.weight: 600
            lineHeightMode: Text.FixedHeight
            lineHeight: 16
            maximumLineCount: 1
            elide: Text.ElideRight
            wrapMode: Text.NoWrap
        }
    }
}
