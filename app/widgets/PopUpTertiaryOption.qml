import QtQuick
import Tanvex.App.Widgets.Buttons

// A pop-up's tertiary button, 12 dp below what is above it, 48 dp high across the width.
TertiaryButton {
    modifier: AppButtonsDefaults.modifier({ topPadding: 12, fixedHeight: 48 })
}
