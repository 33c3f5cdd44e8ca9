import QtQuick
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.Account.Components

// One settings row in a group of rows: the icon in a 36 dp white badge with a bg3 edge, the
// title (14 dp, semi-bold) and, when given, the description (12 dp, text1 at 65 %) 4 dp in, then
// `trailingContent` (a switch) at the end, 12 dp apart, in the standard content width; at least
// 56 dp high, growing with its texts. `roundTop`/`roundBottom` say whether the row opens or
// closes its group. With `clickAction` (a function) the whole row is clickable, with white press
// feedback; without one only the trailing content takes input.
//   SettingsItem { width: list.width; title: "..."; icon: SettingsIcons.web(); iconPadding: 6
//       roundTop: false; roundBottom: true; clickAction: () => vm.send(action)
//       trailingContent: Component { Switch { checked: on; onCheckedChange: vm.send(action) } } }
AppItemOptionBackground {
    id: root

    required property string title
    property string description: ""
    required property var icon
    property real iconPadding: 0
    property var iconTint: undefined
    required property bool roundTop
    required property bool roundBottom
    property var clickAction: null
    required property Component trailingContent

    readonly property real contentWidth: {
        const fixed = SizeAdaptive.contentWidth(windowSize)
        return fixed >= 0 ? Math.min(fixed, width) : Math.max(0, width - 32)
    }

    isFirst: roundTop
    isLast: roundBottom
    flexibleHeight: true

    AppClickable {
        objectName: "settingsItemClickable"
        anchors.fill: parent
        enabled: typeof root.clickAction === "function"
        showFeedback: enabled
        color: AppColors.white
        onClicked: root.clickAction()
    }
    Item {
        objectName: "settingsItemContent"
        x: Math.round((parent.width - width) / 2)
        width: root.contentWidth
        height: parent.height
        implicitHeight: Math.max(56, badge.height, texts.implicitHeight, trailing.height)

        Rectangle {
            id: badge
            objectName: "settingsItemBadge"
            width: 36
            height: 36
            radius: 18
            anchors.verticalCenter: parent.verticalCenter
            color: AppColors.white
            border.width: 1
            border.color: AppColors.bg3

            DataImage {
                objectName: "settingsItemIcon"
                anchors.fill: parent
                anchors.margins: root.iconPadding
                imageData: root.icon
                contentScale: DataImage.Crop
                tint: root.iconTint
            }
        }
        Column {
            id: texts
            x: badge.width + 12
            width: parent.width - x - (trailing.item ? trailing.width + 12 : 0)
            anchors.verticalCenter: parent.verticalCenter
            topPadding: 12
            bottomPadding: 12
            leftPadding: 4
            spacing: 3

            PlainText {
                objectName: "settingsItemTitle"
                width: parent.width - parent.leftPadding
                text: root.title
                color: AppColors.text1
                font: AppTypography.mainFont(600, 14)
                lineHeightMode: Text.FixedHeight
                lineHeight: 14 * 1.2
                wrapMode: Text.Wrap
            }
            PlainText {
                objectName: "settingsItemDescription"
                visible: root.description !== ""
                width: parent.width - parent.leftPadding
                text: root.description
                color: AppColors.text1SemiTransparent
                font: AppTypography.mainFont(400, 12)
                lineHeightMode: Text.FixedHeight
                lineHeight: 12 * 1.2
                wrapMode: Text.Wrap
            }
        }
        Loader {
            id: trailing
            objectName: "settingsItemTrailing"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.trailingContent
        }
    }
}
