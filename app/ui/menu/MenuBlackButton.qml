import QtQuick
import Tanvex.App.Widgets.Buttons

// An outlined menu entry: the app's secondary button, 48 dp high with 16 dp margins.
SecondaryButton {
    modifier: AppButtonsDefaults.modifier({ leftPadding: 16, rightPadding: 16, fixedHeight: 48 })
}
