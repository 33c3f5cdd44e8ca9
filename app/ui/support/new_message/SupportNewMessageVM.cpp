/*
 * Turns a tap on the pop-up into a dismissal and, for the button, an opening of support. QML calls
 * send() with an enum value, which becomes a variant for sendAction(); the implementation launches
 * one job in the view model's scope, and that job may start a second one in the support scope. The
 * dismissal is called before the second launch.
 */
#include "app/ui/support/new_message/SupportNewMessageVM.h"

#include "app/navigation/popup/AppPopUpArgs.h"
#include "common/presentation/component/ComponentContext.h"

namespace tanvex::app::ui::support {

// A value outside the enum matches no case and sends nothing.
void SupportNewMessageVM::send(Action action)
{
    switch (action) {
    case OpenSupport: sendAction(SupportNewMessageOpenSupport{}); return;
    case Close: sendAction(SupportNewMessageClose{}); return;
    }
}

SupportNewMessageVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext)
    : SupportNewMessageVM(std::move(componentContext))
{
}

SupportNewMessageVMImpl::SupportNewMessageVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                                                 std::shared_ptr<navigation::TanvexNavigator> navigator,
                                                 std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                                                 common::coroutines::CoroutineScope supportScope)
    : SupportNewMessageVM(std::move(componentContext)),
      m_navigator(std::move(navigator)),
      m_supportNavigator(std::move(supportNavigator)),
      m_supportScope(std::move(supportScope))
{
}

void SupportNewMessageVMImpl::sendAction(SupportNewMessageAction action)
{
    const bool openSupport = std::holds_alternative<SupportNewMessageOpenSupport>(action);
    // Captures copies and not `this`, so the job's body does not read the view model's fields
    // after a dismissal has ended it.
    viewModelScope().launch([navigator = m_navigator, support = m_supportNavigator, scope = m_supportScope,
                             openSupport]() -> common::coroutines::Task<void> {
        navigator->dismissPopUpWithType<navigation::SupportNewMessageArgs>();
        if (openSupport) {
            // The support navigator is held by the job: it outlives this view model.
            scope.launch(
                [support]() -> common::coroutines::Task<void> { co_await support->navigateToSupport(std::nullopt); });
        }
        co_return;
    });
}

} // namespace tanvex::app::ui::support
