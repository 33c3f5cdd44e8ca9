import QtQuick
import Tanvex.Presentation.Theme
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Theme.Accent
import Tanvex.Presentation.Uikit

// Which programme suits the user: the title, then the description with its labels in text1.
Column {
    padding: 16
    spacing: 10

    PlainText {
        id: title
        objectName: "affiliateInstructionsTitle"
        width: parent.width - 32
        wrapMode: Text.Wrap
        text: AppTexts.resource("share_info_title", [], AppTexts.revision)
        color: AppColors.text1
        font: AppTypography.mainFont(600, 16)
    }
    Text {
        id: description
        objectName: "affiliateInstructionsDescription"
        width: parent.width - 32
        wrapMode: Text.Wrap
        textFormat: Text.RichText
        text: AccentGeometry.accentedHtml(AppTexts.resource("share_info_description", [], AppTexts.revision),
                                          AppTexts.resource("share_info_description_accents", [], AppTexts.revision))
        color: AppColors.text2
        font: AppTypography.mainFont(400, 14)
    }
}
