import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Images
import Tanvex.Presentation.Theme

// The note over the settings: the Info icon (32 dp) and "settings_reconnect_note" (16 dp, text1)
// with its "Note:" in semibold, 8 dp apart, 16 dp of space above and 8 dp below; as wide as the
// caller makes it.
Item {
    id: root

    implicitHeight: 16 + Math.max(32, noteText.implicitHeight) + 8

    DataImage {
        id: noteIcon
        objectName: "settingsNoteIcon"
        y: 16 + (root.height - 24 - height) / 2
        width: 32
        height: 32
        imageData: Images.vectorIcon("Info")
    }
    Text {
        id: noteText
        objectName: "settingsNoteText"
        x: noteIcon.width + 8
        y: 16 + (root.height - 24 - height) / 2
        width: root.width - x
        wrapMode: Text.WordWrap
        textFormat: Text.RichText
        text: AppTexts.emphasised(AppTexts.resource("settings_reconnect_note", [], AppTexts.revision),
                                  [AppTexts.resource("other_platforms_hint_accent_1", [], AppTexts.revision)])
        color: AppColors.text1
        // The family without a pinned face, so that the emphasis picks the semibold one.
        font.family: AppTypography.mainFont(400, 16).family
        font.pixelSize: 16
        font.weight: Font.Normal
    }
}
