import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The contact card's title.
PlainText {
    text: AppTexts.resource("menu_always_on_connect", [], AppTexts.revision)
    color: AppColors.text1
    wrapMode: Text.WordWrap
    font.family: AppTypography.mainFamily
    font.weight: Font.Medium
    font.pixelSize: 14
    lineHeightMode: Text.FixedHeight
    lineHeight: 14 * 1.2
}
