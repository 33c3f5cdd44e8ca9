#pragma once

// Test doubles for the server screens and a bed that runs them on a real navigator: the
// catalogue (a store that may take time), the shuffled holder with its per-country lists, the
// tunnel, country names that can be held back, an identity (desktop or TV), recording analytics,
// and a stack whose screens get the real view models.

#include "app/navigation/providers/ServerArgsProviders.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "common/features/servers/selection/SelectServerUseCase.h"

#include <QList>
#include <QMap>
#include <QSemaphore>

#include <atomic>
#include <map>
#include <memory>
#include <optional>

namespace tanvex::app::ui::servers::testing {

namespace co = common::coroutines;
using common::account::AccessTier;
using common::servers::PersonalServerBundleModel;
using common::servers::ServerModel;

// The desktop identity, or a TV one.
class TestIdentity final : public common::utils::AppIdentity {
public:
    explicit TestIdentity(bool tv) : m_tv(tv) {}
    [[nodiscard]] qint32 analyticsProjectId() const override { return 1; }
    [[nodiscard]] QString appName() const override { return QStringLiteral("Tanvex"); }
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("tanvex"); }
    [[nodiscard]] QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    [[nodiscard]] QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    [[nodiscard]] common::utils::ConfigScheme configScheme() const override
    {
        return common::utils::StandardConfigScheme{};
    }
    [[nodiscard]] common::utils::Platform platform() const override { return common::utils::Platform::MacOS; }
    [[nodiscard]] QString versionSuffix() const override { return QStringLiteral("zem"); }
    [[nodiscard]] bool isTv() const override { return m_tv; }

private:
    bool m_tv;
};

// Installs the desktop identity, or a TV one.
void useIdentity(bool tv);

// The stored catalogue: lookups by id, the current selection, the personal servers. A store takes
// `storeMs` of (virtual) time when set and, once begun, lands even when its caller is cancelled
// meanwhile (then at once), as a write the storage finishes on its own; every store asked for is
// kept in `stores`.
class CatalogueRepository final : public common::servers::ServersRepository {
public:
    QList<ServerModel> servers;
    std::optional<QString> selected;
    qint64 storeMs = 0;
    QList<std::optional<QString>> stores;
    co::MutableStateFlow<QList<PersonalServerBundleModel>> personal{{}};

    [[nodiscard]] common::settings::ReadSettingsPropertyPtr<std::optional<ServerModel>> currentServer() const override;
    [[nodiscard]] co::Flow<QList<ServerModel>> sharedServers() const override;
    [[nodiscard]] co::Flow<QList<PersonalServerBundleModel>> userPersonalServers() const override;
    co::Task<common::Result<void>> fetchServers() override;
    co::Task<void> fetchServersIfEmpty() override;
    co::Task<std::optional<ServerModel>> getServerById(QString id) override;
    co::Task<QString> openVPNConfig() override;
    co::Task<void> selectServer(std::optional<QString> id) override;
    co::Task<QList<ServerModel>> sharedRandomServers(AccessTier, qint32, QStringList) override;
    co::Task<QList<ServerModel>> sharedServersByCountry(QString, AccessTier, QStringList, qint32) override;
    co::Task<QList<ServerModel>> sharedServersExclCountry(QString, QStringList, AccessTier, qint32) override;
};

// The tunnel: its state, and the stored selection at each reconnect.
class TunnelControl final : public common::servers::SelectServerUseCase::VpnControl {
public:
    explicit TunnelControl(std::shared_ptr<CatalogueRepository> catalogue) : m_catalogue(std::move(catalogue)) {}
    [[nodiscard]] co::StateFlow<common::vpn::VPNState> state() const override { return vpnState.asStateFlow(); }
    void reconnect() override { reconnectedTo.append(m_catalogue->selected); }

    co::MutableStateFlow<common::vpn::VPNState> vpnState{common::vpn::VPNState::Connected};
    // The server the tunnel runs on: the selection at the last reconnect.
    QList<std::optional<QString>> reconnectedTo;

private:
    std::shared_ptr<CatalogueRepository> m_catalogue;
};

// The holder: `setModels` publishes a list and the per-country lists follow; refresh reverses
// the order (a new shuffle) and is counted.
class CountryHolder final : public common::servers::ServersListHolder {
public:
    void setModels(QList<ServerModel> models);
    int refreshes = 0;

    [[nodiscard]] co::StateFlow<QList<ServerModel>> models() const override { return m_models.asStateFlow(); }
    [[nodiscard]] QList<ServerModel> countryModels(const QList<ServerModel>& models, const QString& countryCode,
                                                   AccessTier tier) const override;
    [[nodiscard]] co::StateFlow<QList<ServerModel>> countryModelsFlow(const QString& countryCode,
                                                                      AccessTier tier) override;
    void refresh() override;

private:
    co::MutableStateFlow<QList<ServerModel>> m_models{{}};
    std::map<std::pair<QString, AccessTier>, co::MutableStateFlow<QList<ServerModel>>> m_countries;
};

// Country names from a table keyed "<language>:<code>". While `hold` is set, a lookup (made off
// the main thread) waits until release() is called.
class HeldCountryNames final : public common::utils::AppUtils {
public:
    QMap<QString, QString> names;
    std::atomic<bool> hold{false};
    std::atomic<int> lookups{0};
    void release() { m_gate.release(1000); }

    [[nodiscard]] common::Result<QImage> bitmapFrom(const QByteArray&) override;
    void copyText(const QString&) override {}
    [[nodiscard]] std::optional<QString> countryNameForLocale(const QString& locale, const QString& code) override;
    co::Task<std::optional<QByteArray>> qrCodeBytes(QString) override;
    co::Task<bool> saveImage(QString, QByteArray) override;
    [[nodiscard]] QString stringFormattedWithArgs(const QString& s, const QVariantList&) override { return s; }
    co::Task<std::optional<QByteArray>> unzip(QByteArray) override;

private:
    QSemaphore m_gate;
};

// A personal server: the catalogue row and its purchase ending at `endAtUtc`.
[[nodiscard]] PersonalServerBundleModel personalServer(const QString& id, const QString& countryCode,
                                                       const QString& city, const QString& endAtUtc,
                                                       bool selected = false);

// The server screens on a navigator over real stacks: the main connect screen at the bottom (a
// plain VPNVM), and the real view models for the countries, country servers and personal
// servers configurations pushed on it. Time is virtual (the clock is made first).
class ScreensBed {
public:
    explicit ScreensBed(bool tv = false);
    ~ScreensBed();
    ScreensBed(const ScreensBed&) = delete;
    ScreensBed& operator=(const ScreensBed&) = delete;

    co::ScopedVirtualClock clock;
    std::shared_ptr<common::tracking::testing::FakeAnalyticsManager> analytics;
    std::shared_ptr<common::tracking::UserActionAnalytics> userActions;
    std::shared_ptr<common::account::testing::FakeAccountRepository> accounts;
    std::shared_ptr<CatalogueRepository> catalogue;
    std::shared_ptr<TunnelControl> tunnel;
    std::shared_ptr<common::servers::SelectServerUseCase> selectServer;
    std::shared_ptr<CountryHolder> holder;
    std::shared_ptr<navigation::PersonalServersArgsProvider> personalServersArgs;
    std::shared_ptr<navigation::testing::FakeLocaleManager> locale;
    std::shared_ptr<HeldCountryNames> names;
    std::shared_ptr<common::utils::LoadingIndicationManager> loading;
    std::unique_ptr<navigation::testing::RouteHarness> harness;

    // Pushes `args` and lets what is ready happen; the new top's view model.
    template <class VM>
    std::shared_ptr<VM> open(navigation::ScreenConfig args)
    {
        harness->navigator->push(std::move(args));
        settle();
        return top<VM>();
    }
    template <class VM>
    [[nodiscard]] std::shared_ptr<VM> top() const
    {
        return std::dynamic_pointer_cast<VM>(harness->stack->current().active().instance);
    }
    // The class names of the stack's configurations, bottom first ("VPNArgs", ...).
    [[nodiscard]] QStringList screens() const;
    // The user-action events of `action`: their "choice_id" values ("<absent>" without one).
    [[nodiscard]] QStringList choices(const QString& action) const;

    // Lets the work that is ready now happen (posted events, due timers); never moves the clock.
    void settle();
    // settle, then `ms` of virtual time, then settle.
    void advance(qint64 ms);
    // Lets background work (the country grouping) end and what follows it happen.
    bool settleUntil(const std::function<bool()>& done);
};

} // namespace tanvex::app::ui::servers::testing
