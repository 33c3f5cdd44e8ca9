/*
 * Builds the sign-up screen's arguments from the requested method, the account state and the
 * remote cohort, read one after another on each call.
 */
#include "app/navigation/providers/SignUpArgsProvider.h"

namespace tanvex::app::navigation {

namespace {

common::coroutines::Task<ScreenConfig> signUpArgs(std::shared_ptr<common::account::AccountRepository> accounts,
                                                  std::shared_ptr<common::remote_config::ConfigStore> configs,
                                                  common::presentation::AnyValue params)
{
    // `as` gives a pointer that is null when the parameter holds no AuthMethod; Phone is then
    // used.
    const auto* given = params.as<common::account::AuthMethod>();
    const common::account::AuthMethod method = given ? *given : common::account::AuthMethod::Phone;
    const bool hasAccount = (co_await accounts->account()->get()) != nullptr;
    const std::optional<common::remote_config::MainCohort> cohort = co_await configs->mainCohort()->get();
    // Without a cohort the promo code is disabled, and the check also guards the access to its
    // item.
    const bool promoEnabled = cohort && cohort->item.isPromoCodeEnabled;
    const bool hadAccount = co_await accounts->hadAccount();
    co_return std::make_shared<const SignUpArgs>(method, hasAccount, hadAccount, promoEnabled);
}

} // namespace

SignUpArgsProvider::SignUpArgsProvider(std::shared_ptr<common::account::AccountRepository> accountRepository,
                                       std::shared_ptr<common::remote_config::ConfigStore> configStore)
    : m_accountRepository(std::move(accountRepository)), m_configStore(std::move(configStore))
{
}

common::coroutines::Task<ScreenConfig> SignUpArgsProvider::get(common::presentation::AnyValue params)
{
    // Hands over copies of the shared pointers, so the task does not depend on this provider
    // staying alive.
    return signUpArgs(m_accountRepository, m_configStore, std::move(params));
}

} // namespace tanvex::app::navigation
