/*
 * Supplies the fakes behind the server screens' tests and a bed that joins them to a navigation
 * stack. The bed creates one set of repositories and a factory that picks the view model by the
 * type of the screen's arguments, so all screens of a test see the same data. Tests change the
 * fakes' public fields, then call settle or advance to let the coroutines react. The identity is
 * process-wide, so the latest bed or useIdentity call decides it.
 */
#include "app/ui/servers/testing/ServersTesting.h"

#include "app/navigation/screen/args/VPNArgs.h"
#include "app/ui/servers/countries/ServerCountriesVMImpl.h"
#include "app/ui/servers/country_servers/CountryServersVMImpl.h"
#include "app/ui/servers/personal_servers/PersonalServersVMImpl.h"
#include "app/ui/vpn/viewmodels/VPNVM.h"
#include "common/core/cache/settings/PropertyUtils.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/Platform.h"
#include "common/core/utils/TimeUtils.h"

#include <algorithm>

namespace tanvex::app::ui::servers::testing {

using co::Task;

void useIdentity(bool tv)
{
    common::utils::setIdentity(std::make_shared<TestIdentity>(tv));
}

// --- catalogue ---

common::settings::ReadSettingsPropertyPtr<std::optional<ServerModel>> CatalogueRepository::currentServer() const
{
    // Works on a copy of each server, so the selected flag is set in the result and not in the
    // catalogue. No selection, or an id that is not in the list, gives nullopt.
    const auto current = [this]() -> std::optional<ServerModel> {
        for (ServerModel s : servers) {
            if (selected && s.id == *selected) {
                s.selected = true;
                return s;
            }
        }
        return std::nullopt;
    };
    // Each read looks the server up again, but the flow gives one value and then ends: a collector
    // does not hear of later selections. Both functions use this repository, which must outlive
    // the property.
    return common::settings::rSettingsEntry<std::optional<ServerModel>>(
        [current]() { return co::flowOf<std::optional<ServerModel>>({current()}); },
        [current]() -> Task<std::optional<ServerModel>> { co_return current(); });
}

co::Flow<QList<ServerModel>> CatalogueRepository::sharedServers() const
{
    return co::flowOf<QList<ServerModel>>({servers});
}

co::Flow<QList<PersonalServerBundleModel>> CatalogueRepository::userPersonalServers() const
{
    // Unlike sharedServers, which gives one snapshot, this flow stays live: setting personal
    // reaches those already collecting it.
    return personal.asFlow();
}

Task<common::Result<void>> CatalogueRepository::fetchServers()
{
    co_return common::Result<void>{};
}

Task<void> CatalogueRepository::fetchServersIfEmpty()
{
    co_return;
}

Task<std::optional<ServerModel>> CatalogueRepository::getServerById(QString id)
{
    for (const ServerModel& s : servers) {
        if (s.id == id) {
            co_return s;
        }
    }
    co_return std::nullopt;
}

Task<QString> CatalogueRepository::openVPNConfig()
{
    co_return QString();
}

Task<void> CatalogueRepository::selectServer(std::optional<QString> id)
{
    // Recorded before any wait, and before the id is moved into land below, so a test sees the
    // request even while the write is pending.
    stores.append(id);
    // The write lands however the wait ends: the storage finishes it on its own.
    struct Land {
        CatalogueRepository* self;
        std::optional<QString> id;
        ~Land() { self->selected = std::move(id); }
    } land{this, std::move(id)};
    // With storeMs at 0 the write lands without suspending. Otherwise selected keeps its old value
    // for that long, or until the coroutine is destroyed in the middle of the wait.
    if (storeMs > 0) {
        co_await co::delay(storeMs);
    }
}

Task<QList<ServerModel>> CatalogueRepository::sharedRandomServers(AccessTier, qint32, QStringList)
{
    co_return QList<ServerModel>{};
}

Task<QList<ServerModel>> CatalogueRepository::sharedServersByCountry(QString, AccessTier, QStringList, qint32)
{
    co_return QList<ServerModel>{};
}

Task<QList<ServerModel>> CatalogueRepository::sharedServersExclCountry(QString, QStringList, AccessTier, qint32)
{
    co_return QList<ServerModel>{};
}

// --- holder ---

void CountryHolder::setModels(QList<ServerModel> models)
{
    m_models.setValue(models);
    // The country flows are derived from the full list, so each one already handed out is filtered
    // again here; without this they would keep the old servers.
    for (auto& [key, flow] : m_countries) {
        flow.setValue(countryModels(models, key.first, key.second));
    }
}

QList<ServerModel> CountryHolder::countryModels(const QList<ServerModel>& models, const QString& countryCode,
                                                AccessTier tier) const
{
    QList<ServerModel> out;
    for (const ServerModel& s : models) {
        if (s.countryCode == countryCode && s.accessTier == tier) {
            out.append(s);
        }
    }
    return out;
}

co::StateFlow<QList<ServerModel>> CountryHolder::countryModelsFlow(const QString& countryCode, AccessTier tier)
{
    // A pair asked for again gets the flow made the first time, so its collectors share the
    // updates. A new pair starts with the servers already known, or with an empty list if none
    // match.
    auto [it, made] = m_countries.try_emplace({countryCode, tier}, countryModels(m_models.value(), countryCode, tier));
    return it->second.asStateFlow();
}

void CountryHolder::refresh()
{
    ++refreshes;
    // Reversing stands in for fresh data: A, B becomes B, A, which collectors can tell from the
    // old list, and a second refresh restores the order.
    QList<ServerModel> reversed = m_models.value();
    std::reverse(reversed.begin(), reversed.end());
    setModels(std::move(reversed));
}

// --- names ---

common::Result<QImage> HeldCountryNames::bitmapFrom(const QByteArray&)
{
    return common::failure(common::ErrorKind::Unsupported, QStringLiteral("fake"));
}

std::optional<QString> HeldCountryNames::countryNameForLocale(const QString& locale, const QString& code)
{
    // Counted before the gate, so a test can tell that a lookup has started while it is still
    // held.
    ++lookups;
    if (hold) {
        // Blocks the whole calling thread, not just a coroutine, so release has to come from
        // another thread.
        m_gate.acquire();
    }
    // Keys have the form locale:code, such as "en:NL". A name that is not in the table gives
    // nullopt.
    const auto it = names.constFind(locale + u':' + code);
    return it == names.constEnd() ? std::nullopt : std::optional<QString>(*it);
}

Task<std::optional<QByteArray>> HeldCountryNames::qrCodeBytes(QString)
{
    co_return std::nullopt;
}

Task<bool> HeldCountryNames::saveImage(QString, QByteArray)
{
    co_return false;
}

Task<std::optional<QByteArray>> HeldCountryNames::unzip(QByteArray)
{
    co_return std::nullopt;
}

PersonalServerBundleModel personalServer(const QString& id, const QString& countryCode, const QString& city,
                                         const QString& endAtUtc, bool selected)
{
    PersonalServerBundleModel bundle;
    bundle.model = navigation::testing::makeServer(id, countryCode, AccessTier::Vip, selected);
    bundle.model.city = city;
    bundle.model.isPersonal = true;
    bundle.purchase.countryCode = countryCode;
    bundle.purchase.endAtUtc = endAtUtc;
    // endAt is filled only if the text can be read as a time; otherwise it stays as it was, while
    // endAtUtc keeps the text. Tests that dereference endAt need a readable date.
    if (const auto endAt = common::utils::getUnixTimeMillis(endAtUtc)) {
        bundle.purchase.endAt = *endAt;
    }
    return bundle;
}

// --- bed ---

ScreensBed::ScreensBed(bool tv)
{
    // Has to come first: userActions is given the current identity two steps below.
    useIdentity(tv);
    analytics = std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    userActions = std::make_shared<common::tracking::UserActionAnalytics>(analytics, common::utils::identityPtr());
    accounts = std::make_shared<common::account::testing::FakeAccountRepository>();
    catalogue = std::make_shared<CatalogueRepository>();
    tunnel = std::make_shared<TunnelControl>(catalogue);
    selectServer = std::make_shared<common::servers::SelectServerUseCase>(catalogue, tunnel);
    holder = std::make_shared<CountryHolder>();
    personalServersArgs = std::make_shared<navigation::PersonalServersArgsProvider>(catalogue, accounts);
    locale = std::make_shared<navigation::testing::FakeLocaleManager>();
    names = std::make_shared<HeldCountryNames>();
    loading = std::make_shared<common::utils::LoadingIndicationManager>();

    const auto main = std::make_shared<const navigation::VPNArgs>(ServerOptionItem::optimal(true));
    // harness is still null while this call runs, so a screen made during it must not use
    // harness->navigator. The main screen's branch does not; the other branches rely on being
    // reached later, when a test opens their screens.
    harness = std::make_unique<navigation::testing::RouteHarness>(
        std::vector<navigation::testing::RouteHarness::ScreenPtr>{main},
        [this](const navigation::testing::RouteHarness::ScreenPtr& config,
               std::shared_ptr<common::component::ComponentContext> context) -> std::shared_ptr<QObject> {
            using common::presentation::makeViewModel;
            if (std::dynamic_pointer_cast<const navigation::VPNArgs>(config)) {
                return makeViewModel<vpn::VPNVM::Preview>(std::move(context));
            }
            if (auto args = std::dynamic_pointer_cast<const navigation::ServerCountriesArgs>(config)) {
                return makeViewModel<ServerCountriesVMImpl>(std::move(context), args, userActions, harness->navigator,
                                                            catalogue, holder, accounts, selectServer,
                                                            personalServersArgs, locale, names);
            }
            if (auto args = std::dynamic_pointer_cast<const navigation::CountryServersArgs>(config)) {
                return makeViewModel<CountryServersVMImpl>(std::move(context), userActions, args, holder,
                                                           harness->navigator, selectServer);
            }
            if (auto args = std::dynamic_pointer_cast<const navigation::PersonalServersArgs>(config)) {
                return makeViewModel<PersonalServersVMImpl>(std::move(context), args, userActions, harness->navigator,
                                                            selectServer, catalogue, accounts, loading);
            }
            // Arguments of another type get no view model; a new screen needs its own branch
            // above.
            return nullptr;
        });
}

ScreensBed::~ScreensBed()
{
    // The order matters: new lookups stop blocking, then a held one is let go, and only then are
    // the screens destroyed. The last settle runs what their end has left pending, while the fakes
    // still exist.
    names->hold = false;
    names->release();
    harness.reset();
    common::coroutines::settle(*clock);
}

QStringList ScreensBed::screens() const
{
    QStringList out;
    for (const auto& config : harness->configurations()) {
        const QString text = config->toString();
        // Keeps the type's name alone: "VPNArgs(...)" becomes "VPNArgs". A text without a bracket
        // is kept whole, as left(-1) returns all of it.
        out.append(text.left(text.indexOf(u'(')));
    }
    return out;
}

QStringList ScreensBed::choices(const QString& action) const
{
    QStringList out;
    for (const auto& event : analytics->actions(action)) {
        // The marker keeps an event without the value apart from one whose value is empty.
        out.append(event.trackingValues.value(QStringLiteral("choice_id"), QStringLiteral("<absent>")));
    }
    return out;
}

void ScreensBed::settle()
{
    common::coroutines::settle(*clock);
}

void ScreensBed::advance(qint64 ms)
{
    // Work just launched must reach its delay before the clock moves. Otherwise a delay of 1000
    // would start counting after the step and end that much too late. The second settle runs what
    // has become due.
    settle();
    clock->advanceBy(ms);
    settle();
}

bool ScreensBed::settleUntil(const std::function<bool()>& done)
{
    // For results that come from other threads, which virtual time alone cannot bring: events are
    // processed and the bed settled before each check of done. The result is false if the
    // condition was not met.
    const bool ok = common::coroutines::processEventsUntil([&] {
        settle();
        return done();
    });
    settle();
    return ok;
}

} // namespace tanvex::app::ui::servers::testing
