import QtQuick
import Tanvex.App.Theme
import Tanvex.App.Ui.Support.Questionnaire
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// One option of a questionnaire level: at least 60 dp high on bg3 at 40 % with 12 dp corners,
// outlined in bg4 (1 dp), or in accent2 (1.5 dp) while selected; its text (14 dp, semi-bold,
// text2), its description below it when it has one (12 dp, divider), and the check mark at the
// end. A tap sends the option's id, also when it is selected already.
AppClickable {
    id: root

    // A supportQuestionItem value.
    required property var item

    signal selected(string id)

    objectName: "questionOption_" + item.id
    cornerRadius: 12
    implicitHeight: Math.max(60, texts.implicitHeight + 20)
    onClicked: root.selected(root.item.id)

    Rectangle {
        objectName: "questionOptionBackground"
        anchors.fill: parent
        z: -1
        radius: 12
        color: Qt.alpha(AppColors.bg3, 0.4)
        border.color: root.item.selected ? AppColors.accent2 : AppColors.bg4
        border.width: root.item.selected ? 1.5 : 1
    }
    Column {
        id: texts
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 28 - 10 - check.width

        PlainText {
            objectName: "questionOptionText"
            width: parent.width
            text: root.item.text
            color: AppColors.text2
            font: AppTypography.mainFont(600, 14)
            wrapMode: Text.Wrap
        }
        PlainText {
            objectName: "questionOptionDescription"
            visible: root.item.description !== null
            width: parent.width
            text: visible ? root.item.description : ""
            color: AppColors.divider
            font: AppTypography.mainFont(400, 12)
            wrapMode: Text.Wrap
        }
    }
    OptionCheckIndicator {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        checked: root.item.selected
        size: 24
    }
}
