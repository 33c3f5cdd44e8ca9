import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets.Toolbar
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The bar at the top of a screen for its ToolbarState: 56 dp high, 8 dp inside the sides, the
// leading button at the left, the title in the middle, the trailing button at the right. The
// title is measured against the whole inner width and wraps; the bar never grows.
//   ToolbarUI { width: parent.width; toolbarState: vm.state.toolbar }
Item {
    id: root

    // A toolbarState, or null for a bar without title or buttons.
    property var toolbarState: null
    readonly property Item leadingSlot: leading
    readonly property Item trailingSlot: trailing
    readonly property Item titleItem: title
    // The status-bar inset above the bar: none on the desktop.
    readonly property real topInset: 0

    z: 1
    implicitWidth: 16 + 40 + 40
    implicitHeight: topInset + 56

    Item {
        id: bar
        objectName: "toolbarBar"
        x: 8
        y: root.topInset
        width: root.width - 16
        height: 56

        ToolbarActionUI {
            id: leading
            objectName: "toolbarLeading"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            action: Toolbar.action(root.toolbarState, "leading")
        }
        PlainText {
            id: title
            objectName: "toolbarTitle"
            readonly property var titleData: Toolbar.title(root.toolbarState)
            visible: titleData !== null && titleData !== undefined
            anchors.centerIn: parent
            width: parent.width
            text: visible ? AppTexts.text(titleData, AppTexts.revision) : ""
            color: AppColors.white
            font: AppTypography.mainFont(600, 18)
            lineHeightMode: Text.FixedHeight
            lineHeight: 18
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            clip: true
        }
        ToolbarActionUI {
            id: trailing
            objectName: "toolbarTrailing"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            action: Toolbar.action(root.toolbarState, "trailing")
        }
    }
}
