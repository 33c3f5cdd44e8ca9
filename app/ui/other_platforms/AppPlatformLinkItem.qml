import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets.Buttons
import Tanvex.Ui.OtherPlatforms

// One edition's row: the edition button (sharing its link) and the copy button, their widths
// 1.5 : 1 with 12 dp between them. The copy button reads "Copied!" and is disabled while its
// edition is the one copied last.
Item {
    id: root

    required property appPlatformRow row
    property OtherPlatformsVM actions: null

    readonly property real shareWidth: Math.max(0, (width - 12) * 1.5 / 2.5)

    implicitHeight: 12 + 52

    PlatformItem {
        objectName: "platformItem"
        y: 12
        width: root.shareWidth
        row: root.row
        onPlatformClicked: (platform) => { if (root.actions) root.actions.share(platform) }
    }
    PrimaryButton {
        objectName: "platformCopy"
        x: root.shareWidth + 12
        y: 12 + (52 - 48) / 2
        width: Math.max(0, root.width - x)
        modifier: AppButtonsDefaults.modifier({ fixedHeight: 48 })
        enabled: !root.row.copied
        text: AppTexts.resource(root.row.copied ? "copied" : "action_copy_link", [], AppTexts.revision)
        onClicked: {
            if (!root.row.copied && root.actions)
                root.actions.copy(root.row.platform)
        }
    }
}
