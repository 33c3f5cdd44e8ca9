import QtQuick
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Theme

// A filled menu entry: the app's primary button, 48 dp high with 16 dp margins, its glow on, in
// the given colours (text1 on accent1 by default).
PrimaryButton {
    id: root

    modifier: AppButtonsDefaults.modifier({ leftPadding: 16, rightPadding: 16, fixedHeight: 48 })
    textColor: AppColors.text1
    backgroundColor: AppColors.accent1
    withShadow: true
}
