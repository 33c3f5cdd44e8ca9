import QtQuick
import Tanvex.App.Layout
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.OtherPlatforms

// The other-platforms screen drawn from a state: the hint, then one row per edition. Taps go to
// `actions`.
AppVerticalLayout {
    id: root

    required property otherPlatformsState uiState
    property OtherPlatformsVM actions: null

    readonly property size windowSize: Qt.size(width, height)
    readonly property real hintWidth: {
        const fixed = SizeAdaptive.contentWidth(windowSize)
        return fixed >= 0 ? fixed : Math.max(0, width - 32)
    }
    readonly property real rowWidth: {
        const fixed = SizeAdaptive.illustrationWidth(windowSize)
        return fixed >= 0 ? fixed : Math.max(0, width - 32)
    }

    toolbarState: uiState.toolbar
    barColor: AppColors.bg2

    Item {
        objectName: "otherPlatformsHint"
        width: root.hintWidth
        height: 16 + Math.max(32, hintText.implicitHeight) + 8

        DataImage {
            id: hintIcon
            y: 16 + (parent.height - 24 - height) / 2
            width: 32
            height: 32
            imageData: Images.vectorIcon("Info")
        }
        Text {
            id: hintText
            objectName: "otherPlatformsHintText"
            x: hintIcon.width + 8
            y: 16 + (parent.height - 24 - height) / 2
            width: parent.width - x
            wrapMode: Text.WordWrap
            textFormat: Text.RichText
            text: AppTexts.emphasised(AppTexts.resource("other_platforms_hint", [], AppTexts.revision),
                                      [AppTexts.resource("other_platforms_hint_accent_1", [], AppTexts.revision),
                                       AppTexts.resource("other_platforms_hint_accent_2", [], AppTexts.revision)])
            color: AppColors.text1
            // The family without a pinned face, so that the emphasis picks the semibold one.
            font.family: AppTypography.mainFont(400, 16).family
            font.pixelSize: 16
            font.weight: Font.Normal
        }
    }
    Repeater {
        model: root.uiState.rows
        delegate: AppPlatformLinkItem {
            required property var modelData
            objectName: "platformRow"
            width: root.rowWidth
            row: modelData
            actions: root.actions
        }
    }
}
