/*
 * Builds the connect screen's view model over one set of shared fakes, which a test drives and
 * then reads back. A test prepares the fakes, calls make(), sends actions to the returned view
 * model, and checks state(), the routes or the recorded analytics. The remote-action navigator and
 * the view model are given the same accounts, routes, sign-up arguments, VPN and permission fakes,
 * so the effects of both show in one place. Member order matters, because several members are
 * built from ones declared above them.
 */
#pragma once

// The connect screen's view model wired to fakes on the virtual clock: real stacks for the
// navigator, a real remote-action navigator and connection tracker, recording analytics.

#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/screen/args/ServerArgs.h"
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/ui/menu/viewmodels/MenuController.h"
#include "app/ui/vpn/viewmodels/VPNVMImpl.h"
#include "common/features/account/testing/FakeAccountRepository.h"
#include "common/features/servers/selection/AppSettings.h"
#include "common/features/vpn/testing/VpnTestBed.h"
#include "common/presentation/component/ComponentContext.h"

#include <QStringList>

#include <memory>

namespace tanvex::app::ui::vpn::testing {

namespace co = common::coroutines;
namespace nt = navigation::testing;

// The macOS test identity, or one that says it is a television.
class ScreenIdentity final : public common::utils::AppIdentity {
public:
    explicit ScreenIdentity(bool tv) : m_tv(tv) {}
    [[nodiscard]] qint32 analyticsProjectId() const override { return 77; }
    [[nodiscard]] QString appName() const override { return QStringLiteral("Tanvex"); }
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("tanvex"); }
    [[nodiscard]] QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    [[nodiscard]] QString configAuthorizationKey() const override { return QStringLiteral("test"); }
    [[nodiscard]] common::utils::ConfigScheme configScheme() const override
    {
        return common::utils::LegacyConfigScheme{QStringLiteral("test")};
    }
    [[nodiscard]] bool isTv() const override { return m_tv; }
    [[nodiscard]] common::utils::Platform platform() const override { return common::utils::Platform::MacOS; }
    [[nodiscard]] QString versionSuffix() const override { return QStringLiteral("txm"); }

private:
    // Fixed for the object's life, so make() builds a new identity on each call to switch between
    // desktop and television.
    bool m_tv;
};

// The list changes only when a test sets `sites`. The add, delete and edit calls complete at once
// and leave it as it is: add answers false and edit answers NoSuchSite whatever the arguments.
class FakeWebsitesRepository final : public common::websites::WebsitesRepository {
public:
    co::MutableStateFlow<QList<common::websites::WebsiteModel>> sites{{}};
    [[nodiscard]] co::Flow<QList<common::websites::WebsiteModel>> webSites() const override { return sites.asFlow(); }
    co::Task<bool> addNewSite(QString) override { co_return false; }
    co::Task<void> deleteSite(QString) override { co_return; }
    co::Task<common::websites::EditSiteResult> editSite(QString, QString, QString) override
    {
        co_return common::websites::EditSiteResult::NoSuchSite;
    }
};

// Gives the same answers on every call. The advertising id is absent (nullopt) and the
// installation date is an empty string, so code under test meets both of those cases here.
class FakeAppInfoProvider final : public common::utils::AppInfoProvider {
public:
    [[nodiscard]] QString applicationBundleId() const override { return QStringLiteral("com.corvane.pyrelle"); }
    [[nodiscard]] QString countryCode() const override { return QStringLiteral("DE"); }
    [[nodiscard]] QString deviceModel() const override { return QStringLiteral("Test"); }
    [[nodiscard]] std::optional<QString> idfa() const override { return std::nullopt; }
    [[nodiscard]] QString manufacturer() const override { return QStringLiteral("Test"); }
    [[nodiscard]] QString systemLocale() const override { return QStringLiteral("en"); }
    [[nodiscard]] QString systemVersion() const override { return QStringLiteral("12.0"); }
    co::Task<QString> dateOfInstallation() override { co_return QString(); }
    co::Task<QString> deviceId() override { co_return QStringLiteral("device-1"); }
};

// Counts requests to open the menu. Closing does not lower the count, so open, close, open leaves
// `opened` at 2.
class RecordingMenu final : public menu::MenuController {
public:
    int opened = 0;
    void closeMenu() override {}
    void openMenu() override { ++opened; }
};

class VPNVMTest : public common::vpn::testing::VpnVirtualTimeTest {
protected:
    VPNVMTest()
    {
        // These three are static members of the view model and outlive any one test in the
        // process. Without clearing them here, what an earlier test had shown or told would carry
        // over into the next one.
        VPNVMImpl::websitesShown = false;
        VPNVMImpl::noticesTold.clear();
        VPNVMImpl::endsTold.clear();
    }
    // Ends the view model while every member of this fixture still exists. Members of a derived
    // fixture are already destroyed when this body runs, so a derived fixture that hands its own
    // objects to the view model must reset `vm` in its own destructor.
    ~VPNVMTest() override { vm.reset(); }

    // The view model for `args` (by default: Idle, the optimal row, with an account).
    VPNVMImpl& make(std::optional<navigation::VPNArgs> args = std::nullopt, bool tv = false)
    {
        identity = std::make_shared<ScreenIdentity>(tv);
        // The default arguments take the fake VPN's state at the moment of the call, so a state
        // set on `vpn` before make() is the one the screen opens with.
        const navigation::VPNArgs given =
            args ? *args
                 : navigation::VPNArgs(vpn->vpnState.value(), servers::ServerOptionItem::optimal(false), std::nullopt,
                                       std::nullopt, true);
        // Filled by position, so the order here has to follow that of Collaborators. The fixture
        // keeps its own pointers, and a test can go on driving the fakes after `c` is moved away.
        VPNVMImpl::Collaborators c{config,       userActions, locale,   routes.navigator, accounts,    countries,
                                   servers,      vpn,         remote,   tracker,          appUtils,    signUp,
                                   emailSupport, chatSupport, websites, appInfo,          appSettings, permission,
                                   menu,         identity,    snackBars};
        // On a second call the new view model is constructed before the old one is destroyed, so
        // both exist for a moment over the same context. References returned earlier by make() are
        // dangling afterwards.
        vm = std::make_unique<VPNVMImpl>(std::make_shared<const navigation::VPNArgs>(given), context, std::move(c));
        settle();
        return *vm;
    }
    // Returns a copy that does not follow later changes, so call it again after each step. It
    // needs make() first, since `vm` is null until then.
    VPNUIState state() const { return vm->stateValue(); }
    // Clears what was recorded so far.
    void forget()
    {
        // Settling before the clear lets work that is already pending record its events now, so
        // they are dropped too and do not turn up in the next check.
        settle();
        analytics->calls.clear();
    }
    // "action/group" of every user action since the last forget().
    QStringList userActionsSent() const
    {
        QStringList out;
        for (const auto& e : analytics->table(QStringLiteral("UserAction"))) {
            // Entries keep the order of the recorded calls: action "click" in group "menu" gives
            // "click/menu".
            out.append(e.trackingValues.value(u"action") + u'/' + e.trackingValues.value(u"actionGroup"));
        }
        return out;
    }
    // The statuses in the order they were recorded. They come from the same recorder as the user
    // actions, so forget() empties this list as well.
    QStringList connectionStatuses() const
    {
        QStringList out;
        for (const auto& e : analytics->table(QStringLiteral("ConnectionStatusNew"))) {
            out.append(e.trackingValues.value(u"status"));
        }
        return out;
    }
    // make() does not do this itself: its default arguments say there is an account, but the
    // repository's current account is set here.
    void signIn() { accounts->current.setValue(nt::makeAccount(QStringLiteral("user@tanvex.test"))); }

    std::shared_ptr<nt::FakeConfigStore> config = std::make_shared<nt::FakeConfigStore>();
    std::shared_ptr<nt::FakeLocaleManager> locale = std::make_shared<nt::FakeLocaleManager>();
    nt::RouteHarness routes{{std::make_shared<const navigation::VPNArgs>(servers::ServerOptionItem::optimal(false))}};
    std::shared_ptr<common::account::testing::FakeAccountRepository> accounts =
        std::make_shared<common::account::testing::FakeAccountRepository>();
    std::shared_ptr<nt::FakeArgsProvider> countries = [] {
        auto p = std::make_shared<nt::FakeArgsProvider>();
        p->result = std::make_shared<const navigation::ServerCountriesArgs>(std::nullopt, true,
                                                                            QList<servers::ServerOptionItem>{});
        return p;
    }();
    std::shared_ptr<nt::FakeArgsProvider> signUp = [] {
        auto p = std::make_shared<nt::FakeArgsProvider>();
        p->result = std::make_shared<const navigation::SignUpArgs>();
        return p;
    }();
    std::shared_ptr<nt::FakeServersRepository> servers = std::make_shared<nt::FakeServersRepository>();
    std::shared_ptr<nt::FakeVPNManager> vpn = std::make_shared<nt::FakeVPNManager>();
    std::shared_ptr<nt::FakeExternalBrowser> browser = std::make_shared<nt::FakeExternalBrowser>();
    // Separate from emailSupport and chatSupport, so a test can tell support opened by a remote
    // action from support opened by the screen.
    std::shared_ptr<nt::FakeSupportNavigator> remoteSupport = std::make_shared<nt::FakeSupportNavigator>();
    std::shared_ptr<nt::FakePermissionManager> permission = std::make_shared<nt::FakePermissionManager>();
    // Copies the pointers as they are at this point, so every member named here must stay declared
    // above it.
    std::shared_ptr<navigation::RemoteActionNavigator> remote = std::make_shared<navigation::RemoteActionNavigator>(
        navigation::RemoteActionNavigator::Collaborators{browser, accounts, remoteSupport, routes.navigator,
                                                         std::make_shared<nt::FakeArgsProvider>(), signUp, vpn,
                                                         permission});
    // The lambda reads the members when it runs, not here, and it captures `this`, so it must not
    // be called once the fixture is gone.
    std::shared_ptr<common::vpn::VPNConnectionTracker::Lazy> tracker =
        std::make_shared<common::vpn::VPNConnectionTracker::Lazy>([this] {
            return std::make_shared<common::vpn::VPNConnectionTracker>(store, *vpn, analytics, servers, *scope);
        });
    std::shared_ptr<nt::FakeAppUtils> appUtils = std::make_shared<nt::FakeAppUtils>();
    std::shared_ptr<nt::FakeSupportNavigator> emailSupport = std::make_shared<nt::FakeSupportNavigator>();
    std::shared_ptr<nt::FakeSupportNavigator> chatSupport = std::make_shared<nt::FakeSupportNavigator>();
    std::shared_ptr<FakeWebsitesRepository> websites = std::make_shared<FakeWebsitesRepository>();
    std::shared_ptr<FakeAppInfoProvider> appInfo = std::make_shared<FakeAppInfoProvider>();
    std::shared_ptr<common::servers::AppSettings> appSettings = std::make_shared<common::servers::AppSettings>(store);
    std::shared_ptr<RecordingMenu> menu = std::make_shared<RecordingMenu>();
    std::shared_ptr<common::presentation::SnackBarManager> snackBars =
        std::make_shared<common::presentation::SnackBarManager>(locale, std::make_shared<nt::FakeTextReader>(), *scope);
    // Null until make() sets it. A fixture that builds the view model without make() has to set it
    // first.
    std::shared_ptr<ScreenIdentity> identity;
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle = [] {
        auto l = std::make_shared<common::component::LifecycleRegistry>();
        // Resumed before the context is built over it, so the view model is created on a screen
        // that is already in the foreground.
        l->onResume();
        return l;
    }();
    std::shared_ptr<common::component::BackHandler> backHandler = std::make_shared<common::component::BackHandler>();
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle, nullptr, nullptr, backHandler);
    std::unique_ptr<VPNVMImpl> vm;
};

} // namespace tanvex::app::ui::vpn::testing
