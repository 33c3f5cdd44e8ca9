#pragma once

#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/navigation/screen/args/ServerArgs.h"
#include "app/ui/servers/model/Countries.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LocaleManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/repository/ServersListHolder.h"
#include "common/features/servers/repository/ServersRepository.h"

#include <memory>

namespace tanvex::app::navigation {

// Builds the countries screen's ServerCountriesArgs. From its construction it keeps the country
// rows of the catalogue ready: each change of the server models or of the language recomputes
// them off the main thread (countries()); a failure there ends the updates, the last rows stay,
// and the failure goes to `scope`'s handler. One instance serves the whole application.
class ServersModalArgsProvider final : public SimpleNavigationArgsProvider {
public:
    struct Collaborators {
        std::shared_ptr<common::servers::ServersListHolder> serversListHolder;
        std::shared_ptr<common::servers::ServersRepository> serversRepository;
        std::shared_ptr<common::utils::LocaleManager> localeManager;
        std::shared_ptr<common::utils::AppUtils> appUtils;
        std::shared_ptr<common::account::AccountRepository> accountRepository;
    };

    // The rows are kept up to date in `scope` (the application's).
    ServersModalArgsProvider(Collaborators collaborators, const common::coroutines::CoroutineScope& scope);

    using SimpleNavigationArgsProvider::get;
    // Waits (without limit) for the first non-empty rows; none without an account. The optimal
    // row and the personal-servers entry are the screen's, from `selectedId` and
    // `personalServersAvailable` (always true here).
    common::coroutines::Task<ScreenConfig> get() override;

    // The country rows per tier; empty until the catalogue has servers.
    [[nodiscard]] common::coroutines::StateFlow<ui::servers::TierRows> rows() const { return m_rows.asStateFlow(); }

private:
    Collaborators m_c;
    common::coroutines::MutableStateFlow<ui::servers::TierRows> m_rows{ui::servers::TierRows{}};
};

// Builds the personal servers screen's PersonalServersArgs from the user's personal servers, each
// row titled with its server's city; none without an account.
class PersonalServersArgsProvider final : public SimpleNavigationArgsProvider {
public:
    PersonalServersArgsProvider(std::shared_ptr<common::servers::ServersRepository> serversRepository,
                                std::shared_ptr<common::account::AccountRepository> accountRepository);

    using SimpleNavigationArgsProvider::get;
    common::coroutines::Task<ScreenConfig> get() override;

private:
    std::shared_ptr<common::servers::ServersRepository> m_serversRepository;
    std::shared_ptr<common::account::AccountRepository> m_accountRepository;
};

} // namespace tanvex::app::navigation
