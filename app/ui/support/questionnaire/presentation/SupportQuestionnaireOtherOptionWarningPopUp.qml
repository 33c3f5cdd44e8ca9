import QtQuick
import Tanvex.App.Texts
import Tanvex.App.Ui.Support.Questionnaire.ViewModels
import Tanvex.App.Widgets
import Tanvex.Presentation.Images

// The warning before the questionnaire files a request for an issue that fits none of its
// options: back to the options (the main button and the close control), or submit anyway. Both
// answers go to the questionnaire level that asked.
PopUp {
    id: root

    required property SupportQuestionnaireVM vm

    image: Images.vectorIcon("Error")
    title: AppTexts.resource("other_option_warning_title", [], AppTexts.revision)
    description: AppTexts.resource("other_option_warning_description", [], AppTexts.revision)
    primaryOption: AppTexts.resource("other_option_warning_primary", [], AppTexts.revision)
    secondaryOption: AppTexts.resource("other_option_warning_secondary", [], AppTexts.revision)
    primaryAction: () => root.vm.warningCancel()
    secondaryAction: () => root.vm.warningContinue()
    closeAction: () => root.vm.warningCancel()
}
