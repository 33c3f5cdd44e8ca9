import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Widgets.Buttons

// The main button under the card: "Share link" on the Share tab, "Contact support" on the
// Affiliate tab; 8 dp below it, the standard button size. A click is reported as it comes; the
// view model sends the action of the tab shown at that moment.
PrimaryButton {
    property bool affiliate: true

    objectName: "shareMainButton"
    text: AppTexts.resource(affiliate ? "affiliate_support_button" : "share_share_link", [], AppTexts.revision)
    modifier: AppButtonsDefaults.modifier({ leftPadding: 16, rightPadding: 16, bottomPadding: 8, fixedHeight: 52,
                                            defaultWidth: true, maxWidth: 400 })
}
