import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme

// The tab's title, centred, its accents in accent1: "share_title" or "affiliate_title" with
// their "_accents".
Text {
    // ShareState.Tab: 0 Share, 1 Affiliate.
    property int tab: 1
    readonly property string key: tab === 0 ? "share_title" : "affiliate_title"

    textFormat: Text.RichText
    text: AppTexts.withAccents(AppTexts.resource(key, [], AppTexts.revision),
                               AppTexts.resource(key + "_accents", [], AppTexts.revision), AppColors.accent1)
    color: AppColors.text1
    font: AppTypography.displayFont(600, 20)
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
}
