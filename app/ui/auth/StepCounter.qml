import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The step pill: "2 / 3" in text2 at 14 dp, semi-bold, the current step in text1 and the slash
// small and normal; on bg2 with 40 dp corners, 8 dp across and 4 dp up and down.
Rectangle {
    id: root

    // A StepInfo ({ current, total }), or null.
    property var stepInfo: null

    objectName: "stepCounter"
    width: label.width
    height: label.height
    radius: 40
    color: AppColors.bg2

    Text {
        id: label
        objectName: "stepCounterText"
        leftPadding: 8
        rightPadding: 8
        topPadding: 4
        bottomPadding: 4
        textFormat: Text.RichText
        color: AppColors.text2
        font: AppTypography.mainFont(600, Density.sp(14))
        text: root.stepInfo === null || root.stepInfo === undefined ? ""
              : AppTexts.stepCount(root.stepInfo.current, root.stepInfo.total, AppColors.text1, Density.sp(10))
    }
}
