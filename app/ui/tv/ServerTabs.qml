import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Ui.Tv
import "TvKeys.js" as TvKeys
import Tanvex.Presentation.Uikit

// The tab row of the TV server lists: one 48 dp button per tab in equal shares of the width,
// 12 dp apart; the selected one in accent1Variant with a semi-bold label, the others in bg4, each
// label followed by the tab's image when it has one. Left and right move between the tabs, down
// to `listTarget` (the list's first row); the first tab takes the initial focus when
// `initialFocus` is set. A press reports the tab's type.
//   ServerTabs { width: 620; tabs: uiState.tabs; listTarget: firstRow; onTabClick: (type) => vm.changeTab(type) }
Row {
    id: root

    required property var tabs
    property Item listTarget: null
    property bool initialFocus: false
    // The tab buttons, in tab order (made anew when the number of tabs changes).
    property var buttons: []

    signal tabClick(var type)

    spacing: 12

    Repeater {
        id: repeater
        // By count, so that a button (with its focus) stays while its tab changes.
        model: root.tabs.length
        onItemAdded: (index, item) => {
            const next = root.buttons.slice(0, repeater.count)
            next[index] = item
            root.buttons = next
        }

        PrimaryButton {
            id: button
            required property int index
            readonly property var tab: root.tabs[index]
            readonly property bool hasImage: tab.image !== null && tab.image !== undefined

            objectName: "tvServerTab" + index
            width: (root.width - root.spacing * (repeater.count - 1)) / Math.max(1, repeater.count)
            modifier: AppButtonsDefaults.modifier({ fixedHeight: 48 })
            backgroundColor: tab.selected ? AppColors.accent1Variant : AppColors.bg4
            TvFocus.tvFocusOrder: true
            TvFocus.down: root.listTarget
            TvFocus.left: index > 0 ? root.buttons[index - 1] ?? null : null
            TvFocus.right: root.buttons[index + 1] ?? null
            TvFocus.tvInitialFocus: root.initialFocus && index === 0
            Keys.onPressed: (event) => {
                if (TvKeys.isPress(event)) {
                    event.accepted = true
                    button.clicked()
                }
            }
            onClicked: root.tabClick(button.tab.type)

            PlainText {
                objectName: "tvServerTabLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: AppTexts.text(button.tab.text, AppTexts.revision)
                color: AppColors.white
                font: AppTypography.mainFont(button.tab.selected ? 600 : 400,
                                             AppButtonsDefaults.defaultButtonTextStyle.pixelSize)
                lineHeight: AppButtonsDefaults.defaultButtonTextStyle.lineHeight
            }
            Item {
                visible: button.hasImage
                anchors.verticalCenter: parent.verticalCenter
                width: button.hasImage ? 8 + button.tab.imageSize : 0
                height: button.hasImage ? button.tab.imageSize : 0

                DataImage {
                    objectName: "tvServerTabImage"
                    x: 8
                    width: parent.height
                    height: parent.height
                    imageData: button.hasImage ? button.tab.image : null
                }
            }
            TvFocusRing {
                target: button.bodyItem
                shown: button.activeFocus
                cornerRadius: button.cornerRadius
            }
        }
    }
}
