#pragma once

#include "app/ui/account/change_language/viewmodels/ChangeLanguageVM.h"
#include "app/ui/support/questionnaire/presentation/model/SupportQuestionnaireAction.h"
#include "app/ui/support/questionnaire/presentation/model/SupportQuestionnaireState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tanvex::app::ui::support {

// The view model of one questionnaire level: its state, the language switcher of its toolbar,
// and the one entry for the level's actions and the other-option warning's answers.
class SupportQuestionnaireVM : public common::presentation::StateVM<SupportQuestionnaireState>,
                               public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::support::SupportQuestionnaireState state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(tanvex::app::ui::account::ChangeLanguageVM* changeLanguageVM READ changeLanguageObject CONSTANT)

public:
    SupportQuestionnaireVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                           const std::function<SupportQuestionnaireState()>& initialState);

    // The language switcher of the toolbar.
    [[nodiscard]] virtual std::shared_ptr<account::ChangeLanguageVM> changeLanguageVM() const = 0;
    // Returns at once; the action is carried out in the view model's scope.
    virtual void sendAction(SupportQuestionnaireAction action) = 0;

    // The actions for QML.
    Q_INVOKABLE void selectOption(const QString& id) { sendAction(SupportQuestionnaireAction::SelectOption{id}); }
    Q_INVOKABLE void continueWithSelection() { sendAction(SupportQuestionnaireAction::Continue{}); }
    Q_INVOKABLE void warningContinue() { sendAction(SupportQuestionnaireAction::WarningPopUpContinue{}); }
    Q_INVOKABLE void warningCancel() { sendAction(SupportQuestionnaireAction::WarningPopUpCancel{}); }
    [[nodiscard]] account::ChangeLanguageVM* changeLanguageObject() const { return changeLanguageVM().get(); }

    class Preview;
};

// For previews and pictures: the level of `request` in `locale` (with the language button when
// `showLanguageOption`), the option `selectedId` selected; actions do nothing.
class SupportQuestionnaireVM::Preview final : public SupportQuestionnaireVM {
    Q_OBJECT

public:
    Preview(std::shared_ptr<common::component::ComponentContext> componentContext,
            const common::questionnaire::SupportQuestionRequest& request, const QString& locale,
            bool showLanguageOption, const QString& selectedId = {});

    [[nodiscard]] std::shared_ptr<account::ChangeLanguageVM> changeLanguageVM() const override { return m_language; }
    void sendAction(SupportQuestionnaireAction) override {}

private:
    std::shared_ptr<account::ChangeLanguageVM> m_language;
};

// The state of the level of `request` in `locale`: the toolbar titled with the node's text, its
// back button running `back` (its back title "action_back"), the node's instruction as the
// title (an empty text without one), the request's depth, no second line, and the options with
// nothing selected.
[[nodiscard]] SupportQuestionnaireState questionnaireLevel(const common::questionnaire::SupportQuestionRequest& request,
                                                           const QString& locale, common::presentation::Callback back);
// `questions` with exactly the options of `id` selected.
[[nodiscard]] QList<SupportQuestionItem> selecting(QList<SupportQuestionItem> questions, const QString& id);

} // namespace tanvex::app::ui::support
