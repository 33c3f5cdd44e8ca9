import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Ui.Support.Questionnaire
import Tanvex.App.Ui.Support.Questionnaire.ViewModels
import Tanvex.App.Widgets.Buttons
import Tanvex.Presentation.Theme
import Tanvex.Presentation.Uikit
import Tanvex.Ui.Account.ChangeLanguage

// One questionnaire level of a SupportQuestionnaireVM: the question and its options under the
// toolbar with the language switcher, and the confirm button at the bottom (enabled once an
// option is selected; its label changes with the up-down transition).
//   SupportQuestionnaireScreen { vm: questionnaireVM }
AppVerticalLayoutWithLanguagePopover {
    id: root

    required property SupportQuestionnaireVM vm
    readonly property var uiState: vm ? vm.state : null

    toolbarState: uiState ? uiState.toolbar : null
    languageVM: vm ? vm.changeLanguageVM : null
    bottomBar: Component {
        // The confirm panel: a line above it, bg3 under the button.
        Item {
            property var blurState: null
            width: root.width
            implicitHeight: button.implicitHeight

            Rectangle {
                anchors.fill: parent
                color: AppColors.bg3
            }
            Rectangle {
                objectName: "questionnairePanelLine"
                y: -1
                width: parent.width
                height: 1
                color: AppColors.accent1Variant
            }
            PrimaryButton {
                id: button
                objectName: "questionnaireButton"
                width: parent.width
                modifier: AppButtonsDefaults.modifier({ leftPadding: 16, rightPadding: 16, topPadding: 16,
                                                        bottomPadding: 8, fixedHeight: 48, defaultWidth: true })
                enabled: root.uiState !== null && root.uiState.isButtonEnabled
                transition: Transitions.upDownTransition()
                text: root.uiState ? AppTexts.text(root.uiState.buttonText, AppTexts.revision) : ""
                onClicked: root.vm.continueWithSelection()
            }
        }
    }

    SupportQuestionnaireUI {
        objectName: "questionnaireUI"
        uiState: root.uiState
        sendSelection: id => root.vm.selectOption(id)
    }
}
