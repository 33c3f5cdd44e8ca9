import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The end of a menu row: for the Share row the "Try Now" badge (bg1 on an accent2 pill, 32 dp
// high), for every other row nothing, taking no room.
Item {
    id: root

    property bool badge: false

    visible: badge
    implicitWidth: badge ? label.implicitWidth + 16 : 0
    implicitHeight: badge ? 32 : 0
    width: implicitWidth
    height: implicitHeight

    AppBackground {
        objectName: "menuTrailingBadge"
        anchors.fill: parent
        fillColor: AppColors.accent2
        cornerRadius: 10
    }
    PlainText {
        id: label
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        text: AppTexts.resource("menu_promo_try_now", [], AppTexts.revision)
        color: AppColors.bg1
        font.family: AppTypography.mainFamily
        font.weight: Font.DemiBold
        font.pixelSize: 16
        lineHeightMode: Text.FixedHeight
        lineHeight: 16
        verticalAlignment: Text.AlignVCenter
    }
}
