/*
 * Hands the initial state and the component context to the shared base, turns the integers QML
 * sends into AccountAction values, and builds the preview from an AccountInfo. `send` checks the
 * range and passes on to the virtual `sendAction`, so the working and the preview view model
 * receive QML's actions by the same route.
 */
#include "app/ui/account/account/viewmodels/AccountVM.h"

namespace tanvex::app::ui::account {

AccountVM::AccountVM(const std::function<AccountState()>& initialState,
                     std::shared_ptr<common::component::ComponentContext> componentContext)
    : StateAndEventsVM(initialState, std::move(componentContext))
{
}

void AccountVM::send(int action)
{
    // Relies on Logout and SendLogs being the lowest and the highest value of the enum: an action
    // added outside them would be dropped here silently.
    if (action < static_cast<int>(AccountAction::Logout) || action > static_cast<int>(AccountAction::SendLogs)) {
        return;
    }
    sendAction(static_cast<AccountAction>(action));
}

navigation::AccountInfo AccountVM::Preview::sampleInfo()
{
    return navigation::AccountInfo(QStringLiteral("5c3f0a1e-7b2d-4e8a-9c61-2f4d8b0e6a17"), true,
                                   QStringLiteral("alex.morgan@example.com"), QStringLiteral("8613800138000"),
                                   QStringLiteral("k7Pq2mXz"), QStringLiteral("en"), 2);
}

// The base gets a copy of the context, not a move, because the child context is made from it
// afterwards.
AccountVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext,
                            const navigation::AccountInfo& info, bool languagesExpanded)
    : AccountVM([&] { return toAccountState(info, common::presentation::Callback([] {})); }, componentContext),
      m_changeLanguage(common::presentation::makeViewModel<ChangeLanguageVM::Preview>(
          common::component::childContext(*componentContext, QStringLiteral("change_language")),
          info.locale.value_or(QStringLiteral("en")), languagesExpanded))
{
}

} // namespace tanvex::app::ui::account
