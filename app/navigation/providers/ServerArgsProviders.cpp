/*
 * Builds the arguments of the countries screen and of the personal servers screen. The first
 * provider starts a background collector in its constructor that stores computed rows in a state
 * flow, and its `get` waits on that flow before adding the selected server. The second keeps no
 * rows and reads everything on each call. Both give a null configuration when there is no account.
 */
#include "app/navigation/providers/ServerArgsProviders.h"

#include "app/ui/servers/model/PersonalServerItem.h"
#include "common/core/coroutines/Flow.h"

namespace tanvex::app::navigation {

namespace {

using common::coroutines::Task;
using common::servers::ServerModel;
using ui::servers::TierRows;

// Takes the flow by value and relies on a copy sharing its state with the provider's `m_rows`,
// which is where the computed rows are read from.
Task<void> keepRows(ServersModalArgsProvider::Collaborators c, common::coroutines::MutableStateFlow<TierRows> rows)
{
    // Pairs the latest server models with the latest language, so a change of either one yields a
    // new pair and a new computation.
    auto sources =
        common::coroutines::combine(c.serversListHolder->models().asFlow(), c.localeManager->locale().asFlow(),
                                    [](QList<ServerModel> models, QString locale) {
                                        return std::make_pair(std::move(models), std::move(locale));
                                    });
    // `input` is taken by value so that it belongs to this coroutine's frame and can be moved into
    // the computation.
    co_await sources.collect([appUtils = c.appUtils, rows](std::pair<QList<ServerModel>, QString> input) -> Task<void> {
        rows.setValue(co_await ui::servers::countries(std::move(input.first), appUtils, std::move(input.second)));
    });
}

Task<ScreenConfig> countriesArgs(ServersModalArgsProvider::Collaborators c,
                                 common::coroutines::StateFlow<TierRows> rowFlow)
{
    // This wait comes before the account check, so without an account the null result also arrives
    // only after rows exist.
    const TierRows rows = co_await rowFlow.waitUntil([](const TierRows& r) { return !r.empty(); });
    const common::account::AccountModelPtr account = co_await c.accountRepository->account()->get();
    if (!account) {
        co_return nullptr;
    }
    const std::optional<ServerModel> current = co_await c.serversRepository->currentServer()->get();
    // Without a current server the id is empty and the screen is told of no selected country row.
    std::optional<QString> selectedId = current ? std::optional<QString>(current->id) : std::nullopt;
    co_return std::make_shared<const ServerCountriesArgs>(std::move(selectedId), true,
                                                          rows.rows(common::account::AccessTier::General),
                                                          rows.rows(common::account::AccessTier::Vip));
}

Task<ScreenConfig> personalServersArgs(std::shared_ptr<common::servers::ServersRepository> servers,
                                       std::shared_ptr<common::account::AccountRepository> accounts)
{
    // Checked first, so the personal servers are not read at all without an account.
    const common::account::AccountModelPtr account = co_await accounts->account()->get();
    if (!account) {
        co_return nullptr;
    }
    // Takes a single value from the flow: the arguments are a snapshot and do not follow later
    // changes.
    const QList<common::servers::PersonalServerBundleModel> bundles =
        co_await common::coroutines::first(servers->userPersonalServers());
    QList<ui::servers::ServerOptionItem> rows;
    rows.reserve(bundles.size());
    for (const auto& bundle : bundles) {
        rows.append(ui::servers::toPersonalServerItem(bundle, common::text::TextString{bundle.model.city}));
    }
    co_return std::make_shared<const PersonalServersArgs>(std::move(rows));
}

} // namespace

ServersModalArgsProvider::ServersModalArgsProvider(Collaborators collaborators,
                                                   const common::coroutines::CoroutineScope& scope)
    : m_c(std::move(collaborators))
{
    // Launches with copies of the members, so the collector does not refer to this object.
    scope.launch(keepRows(m_c, m_rows));
}

Task<ScreenConfig> ServersModalArgsProvider::get()
{
    return countriesArgs(m_c, m_rows.asStateFlow());
}

PersonalServersArgsProvider::PersonalServersArgsProvider(
    std::shared_ptr<common::servers::ServersRepository> serversRepository,
    std::shared_ptr<common::account::AccountRepository> accountRepository)
    : m_serversRepository(std::move(serversRepository)), m_accountRepository(std::move(accountRepository))
{
}

Task<ScreenConfig> PersonalServersArgsProvider::get()
{
    return personalServersArgs(m_serversRepository, m_accountRepository);
}

} // namespace tanvex::app::navigation
