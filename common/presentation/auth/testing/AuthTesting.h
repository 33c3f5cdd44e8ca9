#pragma once

// What the tests of the auth view models (and of their screens and pop-ups) are wired with: a
// navigator that records what the flow asks of it, the two toolbar buttons, the remote links,
// support, snackbars with fixed texts, and a bed that holds them all on the virtual clock.

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/LocaleManager.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/auth/viewmodels/AuthFlowDependencies.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/component/Lifecycle.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "common/presentation/text/TextReader.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>

namespace tanvex::common::auth::testing {

// Writes every call of the flow to `calls` ("goToSignIn(Email)", "showDevicesLimitReachedPopUp(
// link, [...], token)"); `onCall` runs after each, for tests that look at the moment.
class RecordingAuthNavigator final : public AuthFlowDependencies::Navigator {
public:
    QStringList calls;
    std::function<void(const QString&)> onCall;

    void pop() override { record(QStringLiteral("pop")); }
    void replaceStackWithMain() override { record(QStringLiteral("replaceStackWithMain")); }
    void popToMain() override { record(QStringLiteral("popToMain")); }
    coroutines::Task<void> goToSignIn(account::AuthMethod method) override;
    coroutines::Task<void> goToSignIn() override;
    coroutines::Task<void> goToSignUp() override;
    void goToRestore(account::AuthMethod method) override;
    void goToRestoreCode() override { record(QStringLiteral("goToRestoreCode")); }
    void goToRestoreNewPassword() override { record(QStringLiteral("goToRestoreNewPassword")); }
    void showHasAccountPopUp() override { record(QStringLiteral("showHasAccountPopUp")); }
    void showDevicesLimitReachedPopUp(const QString& webSignInLink) override;
    void showDevicesLimitReachedPopUp(const QString& webSignInLink,
                                      const QList<account::AccountModel::DeviceModel>& devices,
                                      const std::optional<QString>& token) override;
    void openDeviceLimitManage() override { record(QStringLiteral("openDeviceLimitManage")); }
    coroutines::Task<void> retrySignIn() override;
    void showSuccessfulRestorationPopUp(account::AuthMethod method) override;
    void showAuthSuccessPopUp(const AuthFlowDependencies::SuccessPopUpData& data) override;
    void dismissHasAccountPopUp() override { record(QStringLiteral("dismissHasAccountPopUp")); }
    void dismissDevicesLimitReachedPopUp() override { record(QStringLiteral("dismissDevicesLimitReachedPopUp")); }
    coroutines::Task<void> confirmPendingSignUp() override;

private:
    void record(const QString& call);
};

// The back and support buttons (their built-in icons); they count how often they were made, and a
// press is written to `presses`.
class CountingToolbar final : public AuthFlowDependencies::ToolbarActionProvider {
public:
    int backs = 0;
    int supports = 0;
    QStringList presses;

    presentation::ToolbarAction back() override;
    presentation::ToolbarAction support() override;
};

class FakeAuthFlowDependencies final : public AuthFlowDependencies {
public:
    RecordingAuthNavigator recorder;
    CountingToolbar toolbar;

    Navigator& navigator() override { return recorder; }
    ToolbarActionProvider& toolbarActionProvider() override { return toolbar; }
};

// The remote configuration's links by key; every other value is empty.
class FakeConfigStore final : public remote_config::ConfigStore {
public:
    QMap<QString, QString> links;

    [[nodiscard]] MutableProperty<std::optional<QString>> appCastUrl() const override;
    [[nodiscard]] Property<remote_config::AppLinks> appLinks() const override;
    [[nodiscard]] Property<QList<remote_config::BannerModel>> banners() const override;
    [[nodiscard]] Property<std::optional<remote_config::InAppUpdateModel>> inAppUpdate() const override;
    [[nodiscard]] MutableProperty<std::optional<remote_config::MainCohort>> mainCohort() const override;
    [[nodiscard]] Property<QList<remote_config::MenuExtraOptionModel>> menuExtraOptions() const override;
    [[nodiscard]] Property<utils::OverrideImages> overrideImages() const override;
    [[nodiscard]] Property<remote_config::LocalizedMap> overrideStrings() const override;
    [[nodiscard]] Property<QStringList> remoteImages() const override;
    [[nodiscard]] Property<bool> white() const override;
    [[nodiscard]] coroutines::Task<std::optional<QString>> appLink(QString key) const override;
    [[nodiscard]] coroutines::Task<QStringList> getApiDomains() override;
    [[nodiscard]] coroutines::Task<QStringList> getApiDomainsMtls() override;
    [[nodiscard]] coroutines::Task<QStringList> getTrackingDomains() const override;
    [[nodiscard]] coroutines::Task<bool> isAutoRegistrationEnabled() const override;
    [[nodiscard]] coroutines::Task<remote_config::StringMap> metricParams() const override;
    [[nodiscard]] coroutines::Task<remote_config::SupportModel> support() const override;
};

// Counts the support requests.
class CountingSupportNavigator final : public support::SupportNavigator {
public:
    int opened = 0;

    coroutines::Task<void> navigateToSupport(std::optional<questionnaire::SupportQuestionRequest>) override;
    coroutines::Task<void> navigateToAffiliateSupport() override;
    coroutines::Task<void> createAndOpenNewTicket(QStringList, std::optional<QString>) override;
    coroutines::Task<void> openEmailSupport() override;
    void openArticle(const QString&) override {}
    coroutines::Task<QString> supportSubject() override;
};

// English, and texts shown as their keys.
class FixedLocale final : public utils::LocaleManager {
public:
    [[nodiscard]] coroutines::StateFlow<QString> locale() const override { return m_code.asStateFlow(); }
    [[nodiscard]] coroutines::Flow<QString> region() const override { return m_code.asFlow(); }
    coroutines::Task<bool> isChinese() override;
    coroutines::Task<QString> currentLocale() override;
    coroutines::Task<QString> currentRegion() override;
    coroutines::Task<void> setLocale(QString) override;
    coroutines::Task<void> setRegion(QString) override;

private:
    coroutines::MutableStateFlow<QString> m_code{QStringLiteral("en")};
};
class KeyTexts final : public presentation::TextReader {
public:
    coroutines::Task<Result<QString>> readText(std::optional<text::TextData> text) override;
};

// An identity like the desktop's, but a television.
class TvIdentity final : public utils::AppIdentity {
public:
    [[nodiscard]] qint32 analyticsProjectId() const override { return 830; }
    [[nodiscard]] QString appName() const override { return QStringLiteral("Tanvex"); }
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("tanvex"); }
    [[nodiscard]] QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    [[nodiscard]] QString configAuthorizationKey() const override { return QStringLiteral("tv"); }
    [[nodiscard]] utils::ConfigScheme configScheme() const override;
    [[nodiscard]] bool isTv() const override { return true; }
    [[nodiscard]] utils::Platform platform() const override { return utils::Platform::Android; }
    [[nodiscard]] QString versionSuffix() const override { return QStringLiteral("tv"); }
};

// The virtual clock comes first: the rest of the bed may read it.
struct AuthClock {
    coroutines::ScopedVirtualClock clock;
};

// Every collaborator of an auth view model, on the virtual clock, with the preview identity
// installed (or `identity` when given). The screen context is resumed; `destroyScreen` ends it.
class AuthTestBed : protected AuthClock {
public:
    explicit AuthTestBed(std::shared_ptr<const utils::AppIdentity> identity = nullptr);
    ~AuthTestBed();

    // Runs what is ready now, without moving the clock.
    void settle(int rounds = 5) { coroutines::settle(*clock, rounds); }
    // Moves the clock by `ms`, running what falls due.
    void advance(qint64 ms);
    void destroyScreen() { lifecycle->onDestroy(); }

    // The user-action events sent, in order, as "group/action" or "group/action{error=14}".
    [[nodiscard]] QStringList events() const;
    // The snackbar shown now: "Error: <key> 5000", or "-".
    [[nodiscard]] QString shownSnackBar() const;

    std::shared_ptr<FakeAuthFlowDependencies> deps = std::make_shared<FakeAuthFlowDependencies>();
    RecordingAuthNavigator& navigator = deps->recorder;
    std::shared_ptr<account::testing::FakeAccountRepository> account =
        std::make_shared<account::testing::FakeAccountRepository>();
    std::shared_ptr<tracking::testing::FakeAnalyticsManager> analytics =
        std::make_shared<tracking::testing::FakeAnalyticsManager>();
    std::shared_ptr<const tracking::UserActionAnalytics> tracking;
    std::shared_ptr<utils::LoadingIndicationManager> loading = std::make_shared<utils::LoadingIndicationManager>();
    std::shared_ptr<presentation::SnackBarManager> snackBar;
    std::shared_ptr<CountingSupportNavigator> support = std::make_shared<CountingSupportNavigator>();
    std::shared_ptr<FakeConfigStore> configs = std::make_shared<FakeConfigStore>();
    std::shared_ptr<const utils::AuthFormsChecker> checker = std::make_shared<const utils::AuthFormsChecker>();
    std::shared_ptr<component::LifecycleRegistry> lifecycle = std::make_shared<component::LifecycleRegistry>();
    std::shared_ptr<component::ComponentContext> context;

private:
    coroutines::CoroutineScope m_snackScope = coroutines::CoroutineScope::create(true);
};

// An account for the fake repository; `sample`: a sample-mail (automatically registered) one.
[[nodiscard]] account::AccountModelPtr accountWith(const QString& email, bool sample = false,
                                                   QList<account::AccountModel::DeviceModel> devices = {});

} // namespace tanvex::common::auth::testing
