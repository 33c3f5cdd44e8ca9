/*
 * Turns the pop-up's actions into calls on shared services: the clipboard and message services,
 * the support navigator and the pop-up navigator. The address is fixed at construction and read
 * back from the state when it is copied. Only opening the mail program runs as a job; the other
 * two actions are started directly inside sendAction.
 */
#include "app/ui/menu/email_support/EmailSupportVMImpl.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/utils/AppUtils.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/snackbar/SnackBarManager.h"

namespace tanvex::app::ui::menu {

using common::coroutines::Task;
using common::presentation::SnackBarInfo;

// args is dereferenced here and must not be null. Only its help text goes on into the state; the
// args object is not kept.
EmailSupportVMImpl::EmailSupportVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                                       std::shared_ptr<const navigation::EmailSupportArgs> args,
                                       std::shared_ptr<navigation::TanvexNavigator> navigator,
                                       std::shared_ptr<common::utils::AppUtils> appUtils,
                                       std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                                       std::shared_ptr<common::presentation::SnackBarManager> snackBarManager)
    : EmailSupportVM(std::move(componentContext), EmailSupportState{args->help}),
      m_navigator(std::move(navigator)),
      m_appUtils(std::move(appUtils)),
      m_supportNavigator(std::move(supportNavigator)),
      m_snackBars(std::move(snackBarManager))
{
}

void EmailSupportVMImpl::sendAction(EmailSupportAction action)
{
    switch (action) {
    case EmailSupportAction::Close: {
        // Closing ends this view model: nothing of it is used after.
        const std::shared_ptr<navigation::TanvexNavigator> navigator = m_navigator;
        // The slot is matched by argument type, so another kind of pop-up that has taken it over
        // stays open.
        navigator->dismissPopUpWithType<navigation::EmailSupportArgs>();
        break;
    }
    case EmailSupportAction::Copy:
        m_appUtils->copyText(stateValue().emailLink);
        m_snackBars->showMessage(SnackBarInfo::success(textData(AppString::copied)));
        break;
    case EmailSupportAction::OpenEmail:
        // sendAction is no coroutine and cannot await, so it returns without waiting. The job
        // holds its own pointer to the navigator and reads no member of this view model.
        viewModelScope().launch(
            [support = m_supportNavigator]() -> Task<void> { co_await support->openEmailSupport(); });
        break;
    }
}

} // namespace tanvex::app::ui::menu
