import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Animation
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The unread support messages as a red circle with the count, at the top end corner of the item
// it is placed in; it fades and grows in while the count is above 0 and out when it drops to 0.
//   SupportUnreadCount { count: vm.state.unreadCount; size: 18 }
Item {
    id: root

    property int count: 0
    property real size: 12
    // The count last shown, kept while the badge fades out.
    property int shownCount: 0

    anchors.top: parent ? parent.top : undefined
    anchors.right: parent ? parent.right : undefined
    width: size
    height: size
    visible: appear.value > 0

    onCountChanged: if (count > 0) shownCount = count
    Component.onCompleted: if (count > 0) shownCount = count

    AnimatedNumber {
        id: appear
        target: root.count > 0 ? 1 : 0
        spec: Easings.tween(300, Easings.fastOutSlowIn)
    }

    Rectangle {
        objectName: "supportUnreadCount"
        anchors.centerIn: parent
        width: root.size
        height: root.size
        radius: root.size / 2
        color: AppColors.error
        opacity: appear.value
        scale: appear.value

        PlainText {
            objectName: "supportUnreadCountText"
            anchors.fill: parent
            text: String(root.shownCount)
            color: AppColors.text1
            font.family: AppTypography.mainFamily
            font.weight: Font.Bold
            font.pixelSize: Math.max(1, Math.round(0.6 * root.size))
            lineHeightMode: Text.FixedHeight
            lineHeight: font.pixelSize
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
