#pragma once

#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/features/account/AccountRepository.h"

#include <memory>

namespace tanvex::app::navigation {

// Builds the sign-up screen's SignUpArgs: the login kind of the parameter (an AuthMethod; any
// other value or none gives Phone), whether an account is stored, whether this installation ever
// had one, and whether the main configuration offers the promo-code field. Never none.
class SignUpArgsProvider final : public NavigationArgsProvider {
public:
    SignUpArgsProvider(std::shared_ptr<common::account::AccountRepository> accountRepository,
                       std::shared_ptr<common::remote_config::ConfigStore> configStore);

    using NavigationArgsProvider::get;
    common::coroutines::Task<ScreenConfig> get(common::presentation::AnyValue params) override;

private:
    std::shared_ptr<common::account::AccountRepository> m_accountRepository;
    std::shared_ptr<common::remote_config::ConfigStore> m_configStore;
};

} // namespace tanvex::app::navigation
