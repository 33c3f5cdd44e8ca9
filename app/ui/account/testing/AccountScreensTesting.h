#pragma once

// Test doubles for the account screens and a bed that runs their view models on a real navigator:
// the account store with scripted sign-outs, this installation's id, the language, the clipboard,
// recording analytics, the real snackbar queue (every message shown is recorded), the loading
// indicator, a VPN logger over a settings store in a temporary folder, and a registry that makes
// the language switcher. Time is virtual (the clock is made first).

#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/vpn/logger/VPNLogger.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

namespace tanvex::app::ui::account::testing {

namespace co = common::coroutines;
using common::Result;

// The stored account (`current`) and the two sign-outs the account screens make. Each sign-out
// is written to `calls`, waits for `gate` when one is set, then answers its result; a successful
// device sign-out stores the account again with that device marked signed out, a successful
// sign-out clears it. `throwing` makes the next sign-out throw instead. Every other request fails
// as unsupported.
class AccountsFake final : public common::account::AccountRepository {
public:
    co::MutableStateFlow<common::account::AccountModelPtr> current{nullptr};
    QStringList calls;
    Result<void> logoutResult = Result<void>{};
    Result<void> logoutDeviceResult = Result<void>{};
    std::function<co::Task<void>()> gate;
    bool throwing = false;

    [[nodiscard]] common::settings::ReadSettingsPropertyPtr<common::account::AccessTier> accessTier() const override;
    [[nodiscard]] common::settings::ReadSettingsPropertyPtr<common::account::AccountModelPtr> account() const override;
    [[nodiscard]] co::SharedFlow<common::text::TextData> remoteLogouts() const override;
    co::Task<void> awaitUserFetching() override;
    co::Task<Result<void>> changeAccountData(QString, QString) override;
    co::Task<Result<void>> changeEmail(QString) override;
    co::Task<Result<void>> changePassword(QString, QString) override;
    co::Task<Result<void>> changePhone(QString) override;
    co::Task<Result<void>> getAutoRegUser() override;
    co::Task<Result<void>> getUserByDeviceId() override;
    co::Task<Result<void>> getUserByToken(QString, bool) override;
    co::Task<bool> hadAccount() override;
    co::Task<Result<void>> logout() override;
    co::Task<Result<void>> logoutDevice(QString id) override;
    co::Task<Result<void>> logoutDeviceWithToken(QString, QString) override;
    co::Task<Result<void>> refreshAccount() override;
    co::Task<Result<void>> regenerateInviteCode() override;
    co::Task<Result<void>> registerPromoCode(QString) override;
    co::Task<Result<void>> restoreEmail(QString) override;
    co::Task<Result<void>> restoreEmailSetPassword(QString, QString) override;
    co::Task<Result<QString>> restoreEmailVerifyCode(QString, QString) override;
    co::Task<Result<QString>> restorePhone(QString) override;
    co::Task<Result<void>> restorePhoneNewPassword(QString, QString) override;
    co::Task<Result<void>> signIn(QString, QString, common::account::AuthMethod) override;
    co::Task<Result<void>> signUp(QString, QString, common::account::AuthMethod, bool) override;

private:
    static co::Task<Result<void>> answer(AccountsFake* self, Result<void> AccountsFake::* result,
                                         std::function<void()> onSuccess);
    co::MutableSharedFlow<common::text::TextData> m_logouts;
};

// This installation's id.
class InstallationInfo final : public common::utils::AppInfoProvider {
public:
    QString id = QStringLiteral("this-mac");

    [[nodiscard]] QString applicationBundleId() const override { return QStringLiteral("com.tanvex.test"); }
    [[nodiscard]] QString countryCode() const override { return QStringLiteral("US"); }
    [[nodiscard]] QString deviceModel() const override { return QStringLiteral("TestBook"); }
    [[nodiscard]] std::optional<QString> idfa() const override { return std::nullopt; }
    [[nodiscard]] QString manufacturer() const override { return QStringLiteral("Test"); }
    [[nodiscard]] QString systemLocale() const override { return QStringLiteral("en"); }
    [[nodiscard]] QString systemVersion() const override { return QStringLiteral("14.1"); }
    co::Task<QString> dateOfInstallation() override { co_return QStringLiteral("2026-01-02"); }
    co::Task<QString> deviceId() override { co_return id; }
};

// The desktop identity, or a TV one.
void useIdentity(bool tv);

// The account screens on a navigator over real stacks (a plain screen's configuration at the
// bottom; the screens' own components are plain objects), with their collaborators.
class AccountScreensBed {
public:
    explicit AccountScreensBed(bool tv = false);
    ~AccountScreensBed();
    AccountScreensBed(const AccountScreensBed&) = delete;
    AccountScreensBed& operator=(const AccountScreensBed&) = delete;

    co::ScopedVirtualClock clock;
    QTemporaryDir dir;
    std::shared_ptr<common::settings::SettingsStore> store;
    std::shared_ptr<common::tracking::testing::FakeAnalyticsManager> analytics;
    std::shared_ptr<common::tracking::UserActionAnalytics> userActions;
    std::shared_ptr<AccountsFake> accounts;
    std::shared_ptr<InstallationInfo> installation;
    std::shared_ptr<navigation::testing::FakeLocaleManager> locale;
    std::shared_ptr<navigation::testing::FakeAppUtils> appUtils;
    std::shared_ptr<navigation::testing::FakeArgsProvider> signUpArgs;
    std::shared_ptr<navigation::testing::FakeSupportNavigator> support;
    std::shared_ptr<common::utils::LoadingIndicationManager> loading;
    std::unique_ptr<co::OwnedScope> scope;
    std::shared_ptr<common::vpn::VPNLogger> vpnLogger;
    std::shared_ptr<common::presentation::SnackBarManager> snackBars;
    std::unique_ptr<navigation::testing::RouteHarness> harness;
    // The life of the view models the tests make.
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle;
    std::shared_ptr<common::component::ComponentContext> context;

    // "Info: Sending logs…": the type and English text of every snackbar message shown so far.
    [[nodiscard]] QStringList snackbarsShown() const { return m_shown; }
    // The user-action events sent, by action name, in order.
    [[nodiscard]] QStringList actionsSent() const;
    // The class names of the stack's configurations, bottom first ("VPNArgs", ...).
    [[nodiscard]] QStringList screens() const;
    // The class name of the shown pop-up's configuration, or "-".
    [[nodiscard]] QString popUp() const;
    [[nodiscard]] bool loadingShown() const { return loading->loadingInfo().value().has_value(); }

    // Lets the work that is ready now happen (posted events, due timers); never moves the clock.
    void settle();
    // settle, then `ms` of virtual time, then settle.
    void advance(qint64 ms);
    // Lets background work end and what follows it happen.
    bool settleUntil(const std::function<bool()>& done);
    // Runs until `done` holds, moving the clock to the next timer whenever nothing else can
    // happen (never while background work is in flight).
    bool runUntil(const std::function<bool()>& done);

private:
    QStringList m_shown;
};

} // namespace tanvex::app::ui::account::testing
