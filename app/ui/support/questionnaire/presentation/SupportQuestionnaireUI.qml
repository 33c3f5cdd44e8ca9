import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Theme
import Tanvex.App.Ui.Support.Questionnaire
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit

// The content of a questionnaire level: "<depth>. <title>" (20 dp scaled, semi-bold, text2,
// centred, 28 dp below the toolbar), the second line when the state has one (15 dp scaled), and
// 32 dp further down the options, 10 dp apart, 16 dp free below them.
Column {
    id: root

    // A supportQuestionnaireState value, or null.
    property var uiState: null
    // function(id): an option was tapped.
    property var sendSelection: function (id) {}

    readonly property size windowSize: Density.screenSize
    // The illustration width and the default button width; on a narrow window the full width
    // less 16 dp at each side.
    readonly property real textWidth: {
        const fixed = SizeAdaptive.illustrationWidth(windowSize)
        return fixed < 0 ? width - 32 : fixed
    }
    readonly property real optionsWidth: {
        const fixed = SizeAdaptive.buttonWidth(windowSize)
        return fixed < 0 ? width - 32 : fixed
    }

    width: parent ? parent.width : 0

    Item {
        width: 1
        height: 28
    }
    PlainText {
        objectName: "questionnaireTitle"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.textWidth
        text: root.uiState ? root.uiState.depth + ". " + AppTexts.text(root.uiState.title, AppTexts.revision) : ""
        color: AppColors.text2
        font: AppTypography.mainFont(600, SizeAdaptive.scale(root.windowSize, 20))
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Item {
        visible: instruction.visible
        width: 1
        height: 8
    }
    PlainText {
        id: instruction
        objectName: "questionnaireInstruction"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: root.uiState !== null && root.uiState.instruction !== null
        width: root.textWidth
        text: visible ? AppTexts.text(root.uiState.instruction, AppTexts.revision) : ""
        color: AppColors.text2
        font: AppTypography.mainFont(400, SizeAdaptive.scale(root.windowSize, 15))
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Item {
        width: 1
        height: 32
    }
    Column {
        objectName: "questionnaireOptions"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.optionsWidth
        spacing: 10
        bottomPadding: 16

        Repeater {
            model: root.uiState ? root.uiState.questions : []
            delegate: SupportQuestionOption {
                required property var modelData
                width: parent.width
                item: modelData
                onSelected: id => root.sendSelection(id)
            }
        }
    }
}
