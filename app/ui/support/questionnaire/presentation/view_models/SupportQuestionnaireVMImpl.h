#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/ui/support/questionnaire/presentation/view_models/SupportQuestionnaireVM.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/LocaleManager.h"
#include "common/features/support/navigator/SupportNavigator.h"

#include <memory>

namespace tanvex::app::ui::support {

// One questionnaire level at work. It shows its node in the app's language, following every
// change of the language (a change clears the selection). Each action is a task of its own:
// - SelectOption selects the options of that id and no other;
// - Continue with an option selected: an other-option id first asks for the warning pop-up
//   (whose answers come back as WarningPopUpCancel, which only closes it, and
//   WarningPopUpContinue, which closes it and goes on); an option with a desk tag files a support
//   request with that tag and the option's text under the global loading indicator ("Heading to
//   support") and, 0.6 s after the request opened, closes every questionnaire level at once;
//   any other option opens the next level (one deeper, without the language button).
// A Continue that comes while a request is being filed is ignored, so one choice files one
// request. Back is a plain pop of the screen stack (a stack of one stays).
class SupportQuestionnaireVMImpl final : public SupportQuestionnaireVM {
    Q_OBJECT

public:
    // How long the closing waits after the request opened.
    static constexpr qint64 CloseDelayMs = 600;

    SupportQuestionnaireVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                               std::shared_ptr<const navigation::SupportQuestionnaireArgs> args,
                               std::shared_ptr<navigation::TanvexNavigator> navigator,
                               std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                               std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
                               std::shared_ptr<common::utils::LocaleManager> localeManager);

    [[nodiscard]] std::shared_ptr<account::ChangeLanguageVM> changeLanguageVM() const override
    {
        return m_changeLanguageVM;
    }
    void sendAction(SupportQuestionnaireAction action) override;

private:
    common::coroutines::Task<void> carryOut(SupportQuestionnaireAction action);
    common::coroutines::Task<void> handleContinueAction(bool skipOtherWarning);
    common::coroutines::Task<void> submit(SupportQuestionItem option);
    common::coroutines::Task<void> openNextLevel(SupportQuestionItem option);
    void showLevelIn(const QString& locale);

    std::shared_ptr<const navigation::SupportQuestionnaireArgs> m_args;
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::support::SupportNavigator> m_supportNavigator;
    std::shared_ptr<common::utils::LoadingIndicationManager> m_loadingIndicationManager;
    std::shared_ptr<common::utils::LocaleManager> m_localeManager;
    std::shared_ptr<account::ChangeLanguageVM> m_changeLanguageVM;
    // Set while a request is being filed; shared with the filing task, which may outlive this.
    std::shared_ptr<bool> m_submitting = std::make_shared<bool>(false);
};

} // namespace tanvex::app::ui::support
