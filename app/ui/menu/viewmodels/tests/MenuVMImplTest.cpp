/*
 * Drives the menu's view model on a virtual clock and checks its state, the screen stack, pop-ups,
 * snackbars and analytics events. Each test builds a Bed, prepares the fakes, calls make() and
 * then moves time with at(), later() or settle(). The order matters: the set-up takes the values
 * it finds in the fakes, and the observers take over only at 500 ms, so tests that depend on them
 * go to at(500) first. View model and Bed share the fakes, so a value set on a fake reaches the
 * menu and a call made by the menu can be read back.
 */
#include "app/ui/menu/viewmodels/MenuVMImpl.h"

#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/texts/AppTexts.h"
#include "app/ui/main/pop_ups/testing/PopUpsTesting.h"
#include "app/ui/menu/testing/MenuFakes.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/remote_config/condition/ConditionParser.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/servers/selection/AppSettings.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "common/ui/support/testing/SupportFakes.h"
#include "tests/support/CaseText.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tanvex::app::ui::menu {
namespace {

namespace co = common::coroutines;
namespace nt = navigation::testing;
using common::remote_config::InAppUpdateModel;
using common::remote_config::LinkType;
using common::utils::Platform;
using ID = MenuOption::ID;
using Method = InAppUpdateModel::InAppUpdateMethod;

// Returns a new object on each call, so the config on the stack of `routes` and the one in
// `mainArgs->result` are separate objects.
navigation::ScreenConfig mainScreen()
{
    return std::make_shared<const navigation::VPNArgs>(servers::ServerOptionItem::optimal(false));
}

// The invite code stays unset unless it is given. The share row is expected either way; the code
// matters for the arguments of the share screen.
common::account::AccountModelPtr accountWith(QString token, std::optional<QString> inviteCode = std::nullopt)
{
    common::account::UserModel user;
    user.email = QStringLiteral("user@site.test");
    return std::make_shared<const common::account::AccountModel>(
        user, std::move(inviteCode), QList<common::account::AccountModel::ServerPurchaseModel>{}, std::nullopt,
        std::nullopt, QList<common::account::AccountModel::DeviceModel>{}, false, std::move(token));
}

// `condition` must not be null, because its first character is read. An empty one leaves the
// option without a condition, and the tests expect such a row to be shown.
common::remote_config::MenuExtraOptionModel extraOption(const char* text, const char* action,
                                                        std::optional<QString> metric = std::nullopt,
                                                        const char* condition = "")
{
    common::remote_config::MenuExtraOptionModel option;
    option.text = {{QStringLiteral("en"), QString::fromUtf8(text)}};
    option.style = {common::remote_config::OptionStyleModel::MenuStandard{}};
    option.action = QString::fromLatin1(action);
    option.metric = std::move(metric);
    if (*condition != '\0') {
        option.condition = common::remote_config::ConditionParser().parseCondition(QString::fromLatin1(condition));
    }
    return option;
}

// Keeps the order of the rows, so comparing the result checks their sequence as well as which ones
// are there.
QList<ID> idsOf(const QList<MenuOption>& options)
{
    QList<ID> ids;
    for (const MenuOption& option : options) {
        ids.append(option.id);
    }
    return ids;
}

// A menu view model over real stacks holding the main screen, with fakes around it.
struct Bed {
    // The member initializers have all run when this body starts, so the remote navigator gets the
    // very fakes that the view model is given and the tests inspect.
    Bed()
    {
        mainArgs->result = mainScreen();
        remote = std::make_shared<navigation::RemoteActionNavigator>(
            navigation::RemoteActionNavigator::Collaborators{browser, accounts, support, routes.navigator, mainArgs,
                                                             signUpArgs, vpn, permissions});
    }
    // The view model goes first and the snackbar scope is cancelled next. Both happen in the body,
    // while the clock, the fakes and the settings folder still exist; members are destroyed only
    // after it.
    ~Bed()
    {
        vm.reset();
        snackScope.cancel();
    }
    // Prepare whatever the set-up has to find before calling this. Nothing is settled here, so a
    // test can still look at the state as the constructor left it.
    MenuVMImpl& make()
    {
        vm = common::presentation::makeViewModel<MenuVMImpl>(
            std::make_shared<common::component::DefaultComponentContext>(lifecycle), accounts, routes.navigator,
            browser, locale, config, loader, support, remote, messages, appInfo, mainArgs, appSettings, loading,
            snackBars, updates, std::make_shared<const common::tracking::UserActionAnalytics>(analytics, identity), vpn,
            opener);
        return *vm;
    }
    void settle() { co::settle(*clock); }
    // `t` is an absolute time on the virtual clock, not a step, and must not lie in the past,
    // since the difference is what the clock advances by. Settling afterwards lets the work that
    // has become due run before the test looks.
    void at(qint64 t)
    {
        clock->advanceBy(t - clock->monotonicMs());
        settle();
    }
    // Relative form of at(): with the clock at 500, later(50) goes to 550. Consecutive calls add
    // up, which is how the tests look just before and just after a deadline.
    void later(qint64 ms) { at(clock->monotonicMs() + ms); }
    [[nodiscard]] MenuState state() const { return vm->stateValue(); }
    // Joins each recorded call into one string, such as "menu_faq_click/Main", so a single list
    // comparison covers the names, the groups, the order and the absence of further events.
    [[nodiscard]] QStringList events() const
    {
        QStringList out;
        for (qsizetype i = 0; i < analytics->calls.size(); ++i) {
            out.append(analytics->value(i, QStringLiteral("action")) + u'/' +
                       analytics->value(i, QStringLiteral("actionGroup")));
        }
        return out;
    }
    // Gives "-" when no snackbar is showing, so tests can compare that case as plain text too.
    [[nodiscard]] QString snackbar() const
    {
        const auto message = snackBars->message().value();
        return message ? common::text::toString(message->text) : QStringLiteral("-");
    }

    // Members are initialized in the order of their declaration, so the platform identity is in
    // place before anything below is built, and it is released last.
    std::shared_ptr<const app::testing::PlatformIdentity> identity = app::testing::useIdentity(Platform::MacOS);
    // Stands ahead of the fakes, scopes and view model, so it exists before they are built and
    // outlives them.
    co::ScopedVirtualClock clock;
    // Must stay above `settings`, whose file path is made from this folder. Each Bed gets its own
    // folder, so no stored setting leaks from one test or case into another.
    QTemporaryDir dir;
    std::shared_ptr<common::settings::SettingsStore> settings = std::make_shared<common::settings::SettingsStoreImpl>(
        std::make_shared<common::settings::ObservableSettings>(dir.filePath(QStringLiteral("settings.ini"))));
    // Resumed before the view model sees it, so the component starts out on an active lifecycle.
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle = [] {
        auto registry = std::make_shared<common::component::LifecycleRegistry>();
        registry->onResume();
        return registry;
    }();
    // The stack starts with the main screen alone, the one arrangement in which the drawer may be
    // used.
    nt::RouteHarness routes{{mainScreen()}};
    std::shared_ptr<nt::FakeAccountRepository> accounts = std::make_shared<nt::FakeAccountRepository>();
    std::shared_ptr<nt::FakeExternalBrowser> browser = std::make_shared<nt::FakeExternalBrowser>();
    std::shared_ptr<nt::FakeLocaleManager> locale = std::make_shared<nt::FakeLocaleManager>();
    std::shared_ptr<testing::MenuConfigStore> config = std::make_shared<testing::MenuConfigStore>();
    std::shared_ptr<testing::CountingConfigLoader> loader = std::make_shared<testing::CountingConfigLoader>();
    std::shared_ptr<app::testing::RecordingSupportNavigator> support =
        std::make_shared<app::testing::RecordingSupportNavigator>();
    std::shared_ptr<nt::FakeArgsProvider> mainArgs = std::make_shared<nt::FakeArgsProvider>();
    std::shared_ptr<nt::FakeArgsProvider> signUpArgs = std::make_shared<nt::FakeArgsProvider>();
    std::shared_ptr<nt::FakeVPNManager> vpn = std::make_shared<nt::FakeVPNManager>();
    std::shared_ptr<nt::FakePermissionManager> permissions = std::make_shared<nt::FakePermissionManager>();
    std::shared_ptr<navigation::RemoteActionNavigator> remote;
    std::shared_ptr<app::testing::UnreadSupportRepository> messages =
        std::make_shared<app::testing::UnreadSupportRepository>();
    std::shared_ptr<common::support::testing::FakeAppInfoProvider> appInfo =
        std::make_shared<common::support::testing::FakeAppInfoProvider>();
    std::shared_ptr<common::servers::AppSettings> appSettings =
        std::make_shared<common::servers::AppSettings>(settings);
    std::shared_ptr<common::utils::LoadingIndicationManager> loading =
        std::make_shared<common::utils::LoadingIndicationManager>();
    // Declared before the snackbar manager because it is passed to that constructor. The
    // destructor cancels it explicitly.
    co::CoroutineScope snackScope = co::CoroutineScope::create(true);
    // Gets a locale manager of its own, so a test that switches the language on `locale` changes
    // the menu's texts without touching this one.
    std::shared_ptr<common::presentation::SnackBarManager> snackBars =
        std::make_shared<common::presentation::SnackBarManager>(std::make_shared<nt::FakeLocaleManager>(),
                                                                std::make_shared<nt::FakeTextReader>(), snackScope);
    std::shared_ptr<app::testing::FakeAppUpdateManager> updates =
        std::make_shared<app::testing::FakeAppUpdateManager>();
    std::shared_ptr<common::tracking::testing::FakeAnalyticsManager> analytics =
        std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    std::shared_ptr<app::testing::FakeDownloadedUpdateOpener> opener =
        std::make_shared<app::testing::FakeDownloadedUpdateOpener>();
    // Empty until make() is called, so the helpers that go through it, such as state(), must not
    // be used earlier.
    std::shared_ptr<MenuVMImpl> vm;
};

TEST(MenuVMImplTest, ShowsTheVersionWithItsSuffixUntilTheSetUpHasFilledTheState)
{
    Bed bed;
    // The gate holds the set-up at the remote rows, which leaves time to see the constructor's
    // state. Without it, settling would go straight to the filled state.
    bed.config->extraOptions->gate = std::make_shared<co::CompletableSignal>();
    bed.make();
    EXPECT_EQ(bed.state().version, QStringLiteral("1.2.3.zem"));
    EXPECT_TRUE(bed.state().items.isEmpty());
    EXPECT_FALSE(bed.state().initialized);
    bed.config->extraOptions->gate->complete();
    bed.settle();
    // The suffix "zem" disappears here: the set-up replaces the version text with the bare number.
    EXPECT_EQ(bed.state().version, QStringLiteral("1.2.3"));
    EXPECT_TRUE(bed.state().initialized);
    EXPECT_EQ(idsOf(bed.state().items), QList<ID>({ID::Home, ID::SignIn, ID::Faq}));
    EXPECT_FALSE(bed.state().showSettings);
    EXPECT_FALSE(bed.vm->isMenuEnabled()) << "not before the screen observer has seen the main screen";
}

TEST(MenuVMImplTest, TheSetUpTakesTheAccountsRowsThePassingRemoteRowsANewerUpdateAndTheLinks)
{
    // The running version is 1.2.3. Versions must be compared number by number: 1.10.0 is newer
    // because 10 > 2, although as plain text "1.10.0" sorts before "1.2.3". The shorter 1.2 counts
    // as older, and an equal version is no update.
    const struct {
        const char* name;
        const char* offered; // none: no offer
        std::optional<QString> updateVersion;
    } cases[] = {{"a newer version", "1.10.0", QStringLiteral("1.10.0")},
                 {"the running version", "1.2.3", std::nullopt},
                 {"an older version", "1.2", std::nullopt},
                 {"no offer", nullptr, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bed bed;
        bed.accounts->stored->value.setValue(accountWith(QStringLiteral("token")));
        bed.vpn->vpnState.setValue(common::vpn::VPNState::Connected);
        // With the VPN connected, the first condition holds and the second does not. The third row
        // has no condition, so two rows are left and Promo moves up to index 1.
        bed.config->extraOptions->value.setValue(
            {extraOption("Support", "support", std::nullopt, "vpn(==connected)"),
             extraOption("Hidden", "share", std::nullopt, "vpn(==connecting)"),
             extraOption("Promo", "web(https://site.test/web/promo)", QStringLiteral("menu_promo_click"))});
        // Telegram has an empty address and must be dropped, so three configured links become two
        // in the state.
        bed.config->links->value.setValue(
            common::remote_config::AppLinks{{{LinkType::Email, QStringLiteral("help@site.test")},
                                             {LinkType::Telegram, QString()},
                                             {LinkType::Twitter, QStringLiteral("https://x.test/tanvex")}}});
        if (c.offered) {
            bed.updates->offerUpdate(Method::Regular, QString::fromLatin1(c.offered));
        }
        bed.make();
        bed.settle();
        // A copy taken before 500 ms, so the checks on it see the set-up's result and not that of
        // the observers.
        const MenuState state = bed.state();
        EXPECT_TRUE(state.showSettings);
        EXPECT_EQ(idsOf(state.items), QList<ID>({ID::Home, ID::Account, ID::OtherPlatforms, ID::Faq, ID::Share}));
        // Stops the test on a wrong count, because the next lines index into the list.
        ASSERT_EQ(state.configExtra.size(), 2);
        EXPECT_EQ(state.configExtra[0].text, QStringLiteral("Support"));
        EXPECT_EQ(state.configExtra[1].metric, std::optional<QString>(QStringLiteral("menu_promo_click")));
        EXPECT_EQ(state.updateVersion, c.updateVersion);
        EXPECT_EQ(state.links, (MenuState::Links{{LinkType::Email, QStringLiteral("help@site.test")},
                                                 {LinkType::Twitter, QStringLiteral("https://x.test/tanvex")}}));

        // Afterwards the update observer takes the offer as it is.
        bed.at(500);
        // Unlike the set-up, the observer does not compare versions: the offers 1.2.3 and 1.2,
        // left out before, now show up in the state.
        EXPECT_EQ(bed.state().updateVersion,
                  c.offered ? std::optional<QString>(QString::fromLatin1(c.offered)) : std::nullopt);
    }
}

TEST(MenuVMImplTest, FromHalfASecondOnTheStateFollowsTheAccountTheRemoteRowsTheLanguageAndTheUnreadMessages)
{
    Bed bed;
    // Carries both an English and a Chinese text, so the language change below has something to
    // switch to.
    auto option = extraOption("Promo", "share");
    option.text.insert(QStringLiteral("zh"), QStringLiteral("促销"));
    bed.config->extraOptions->value.setValue(
        {option, extraOption("Connected only", "support", std::nullopt, "vpn(==connected)")});
    bed.make();
    // The changes below come after the set-up is done, so only the observers can bring them into
    // the state.
    bed.at(500);
    bed.accounts->stored->value.setValue(accountWith(QStringLiteral("token"), QStringLiteral("INVITE")));
    bed.locale->language.setValue(QStringLiteral("zh"));
    bed.vpn->vpnState.setValue(common::vpn::VPNState::Connected);
    bed.messages->unread.setValue(4);
    bed.settle();
    const MenuState state = bed.state();
    EXPECT_EQ(idsOf(state.items), QList<ID>({ID::Home, ID::Account, ID::OtherPlatforms, ID::Faq, ID::Share}));
    EXPECT_TRUE(state.showSettings);
    // One row passed at first. The second joins once the VPN is connected, which shows that a
    // change in a condition's input re-evaluates the rows, not just a change in the configuration.
    ASSERT_EQ(state.configExtra.size(), 2);
    EXPECT_EQ(state.configExtra[0].text, QStringLiteral("促销"));
    EXPECT_EQ(state.unreadCount, 4);

    // A null account stands for signed out: the list returns to the sign-in rows and the settings
    // button goes away.
    bed.accounts->stored->value.setValue(nullptr);
    bed.settle();
    EXPECT_EQ(idsOf(bed.state().items), QList<ID>({ID::Home, ID::SignIn, ID::Faq}));
    EXPECT_FALSE(bed.state().showSettings);
}

TEST(MenuVMImplTest, TheDrawerCanBeUsedOnlyWhileTheMainScreenIsAloneWithNothingOverIt)
{
    Bed bed;
    bed.make();
    // One millisecond before the observers start, the menu is still disabled although the main
    // screen is already alone on the stack.
    bed.at(499);
    EXPECT_FALSE(bed.vm->isMenuEnabled());
    bed.at(500);
    EXPECT_TRUE(bed.vm->isMenuEnabled());
    ASSERT_TRUE(bed.state().selectedOption().has_value());
    EXPECT_EQ(bed.state().selectedOption()->id, ID::Home);

    bed.vm->openMenu();
    bed.routes.navigator->showPopUp(navigation::ReconnectReminderArgs::instance());
    bed.settle();
    EXPECT_FALSE(bed.vm->isDrawerOpen());
    EXPECT_FALSE(bed.vm->isMenuEnabled());
    bed.routes.navigator->dismissPopUp();
    bed.settle();
    EXPECT_TRUE(bed.vm->isMenuEnabled());

    // The drawer has to be opened again, since the pop-up closed it and dismissing the pop-up only
    // made the menu usable again.
    bed.vm->openMenu();
    bed.routes.navigator->push(std::make_shared<const navigation::SignInArgs>());
    bed.settle();
    EXPECT_FALSE(bed.vm->isDrawerOpen());
    EXPECT_FALSE(bed.vm->isMenuEnabled());
    EXPECT_EQ(bed.state().selectedOption()->id, ID::Home) << "the mark stays from before";

    // Going back leaves the main screen alone once more, so the white flag is the only thing that
    // can keep the menu disabled in the next check.
    bed.routes.navigator->onBack();
    bed.config->whiteFlag->value.setValue(true);
    bed.settle();
    EXPECT_FALSE(bed.vm->isMenuEnabled()) << "never with the white flag";
}

TEST(MenuVMImplTest, TheBackCommandClosesAnOpenDrawerAndIsNotTakenWhileItIsClosed)
{
    Bed bed;
    bed.make();
    bed.settle();
    // The handler is fetched once and asked again after each step, so this same object has to
    // follow the drawer as it opens and closes.
    const auto handler = bed.vm->backHandler();
    EXPECT_FALSE(handler->isEnabled());
    bed.vm->openMenu();
    bed.settle();
    EXPECT_TRUE(handler->isEnabled());
    EXPECT_TRUE(handler->back());
    bed.settle();
    EXPECT_FALSE(bed.vm->isDrawerOpen());
    EXPECT_FALSE(handler->isEnabled());
}

TEST(MenuVMImplTest, FourUpdateChecksReloadTheConfigurationThreeTimesThenWaitASecond)
{
    Bed bed;
    bed.make();
    bed.settle();
    // Presses 1 to 3 reload, giving counts of 1, 2 and 3. The fourth keeps the count at 3, since
    // min(4, 3) = 3, and shows the loading for 1000 ms instead.
    for (int press = 1; press <= 4; ++press) {
        SCOPED_TRACE(press);
        bed.vm->versionRow();
        // The check starts 50 ms after the press: at 49 ms the count is still that of the previous
        // press, and one millisecond later it has changed.
        bed.later(49);
        EXPECT_EQ(bed.loader->reloads, press - 1);
        bed.later(1);
        EXPECT_EQ(bed.loader->reloads, std::min(press, 3));
        if (press == 4) {
            EXPECT_EQ(bed.loading->activeLoadings().size(), 1) << "waiting instead of reloading";
            EXPECT_EQ(bed.loading->loadingInfo().value()->message,
                      textDataOfKey(QStringLiteral("checking_for_update")));
            EXPECT_EQ(bed.snackbar(), QStringLiteral("-"));
            // At 999 ms the wait is still on and at 1000 ms it ends, so the result appears 1050 ms
            // after the press.
            bed.later(999);
            EXPECT_EQ(bed.loading->activeLoadings().size(), 1);
            bed.later(1);
        }
        EXPECT_TRUE(bed.loading->activeLoadings().isEmpty());
        EXPECT_EQ(bed.snackbar(), QStringLiteral("no_updates_message"));
        bed.later(5000); // the snackbar goes
    }

    // With an update on offer the check shows its prompt.
    bed.updates->offerUpdate(Method::Force);
    // The action is sent directly because the version row installs once an update is on offer. The
    // three reloads are used up, so the prompt needs 50 + 1000 = 1050 ms.
    bed.vm->sendAction(MenuAction::CheckUpdate{});
    bed.later(1050);
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("InAppUpdateArgs(updateMethod=Force)"));
    // The check only shows the prompt; nothing is installed by it.
    EXPECT_EQ(bed.updates->updates, 0);
}

TEST(MenuVMImplTest, AFailedReloadDoesNotCountTowardsTheThree)
{
    Bed bed;
    bed.make();
    bed.settle();
    // With this result the reloads fail, so none of the four checks uses up one of the three
    // allowed.
    bed.loader->results = {common::failure(common::ErrorKind::Network, QStringLiteral("offline"))};
    for (int press = 1; press <= 4; ++press) {
        bed.vm->sendAction(MenuAction::CheckUpdate{});
        bed.later(50);
        // Tells a reload from a wait: had the failures counted, the fourth press would still show
        // its loading here and the total below would be 3.
        EXPECT_TRUE(bed.loading->activeLoadings().isEmpty()) << "press " << press << " reloaded";
        bed.later(5000);
    }
    EXPECT_EQ(bed.loader->reloads, 4);
}

TEST(MenuVMImplTest, WithAnUpdateOnOfferTheVersionRowInstalls)
{
    Bed bed;
    bed.updates->offerUpdate(Method::Regular, QStringLiteral("9.0.0"));
    bed.make();
    bed.settle();
    // Guards the premise: 9.0.0 is newer than 1.2.3, so the set-up alone has put the update into
    // the state, without the observer.
    ASSERT_TRUE(bed.state().hasUpdate());
    bed.vm->versionRow();
    bed.later(100);
    EXPECT_EQ(bed.updates->updates, 1);
    // The same row checks for updates when there is no offer, so zero reloads proves that it took
    // the install path.
    EXPECT_EQ(bed.loader->reloads, 0);
}

TEST(MenuVMImplTest, EachRowClosesTheDrawerReportsItsClickAndOpensItsScreen)
{
    const struct {
        ID id;
        const char* event;
        // Left empty for the account row, whose arguments are checked by their start and the
        // device name instead of the whole text.
        QString top;
    } cases[] = {
        {ID::SignIn, "menu_sign_in_click", QStringLiteral("SignInArgs(method=Phone)")},
        {ID::Account, "menu_account_click", QString()},
        {ID::Share, "menu_share_click", QStringLiteral("ShareArgs(inviteCode=INVITE, affiliateAvailable=true)")},
        {ID::OtherPlatforms, "menu_other_platforms_click", QStringLiteral("OtherPlatformsArgs")},
        {ID::Faq, "menu_faq_click", QStringLiteral("FaqArgs(email=help@site.test)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        Bed bed;
        // Every case runs with this account, even sign-in, because option() is called with the id
        // directly and does not depend on which rows are shown. The share screen takes its code
        // from here.
        bed.accounts->stored->value.setValue(accountWith(QStringLiteral("token"), QStringLiteral("INVITE")));
        // The FAQ screen gets its email from this entry of the raw links.
        bed.config->rawLinks.insert(QStringLiteral("email_support"), QStringLiteral("help@site.test"));
        bed.make();
        bed.at(500);
        bed.vm->openMenu();
        bed.vm->option(c.id);
        bed.later(50);
        EXPECT_FALSE(bed.vm->isDrawerOpen());
        // The first 50 ms only close the drawer. The click is reported and the screen opened in
        // the second 50 ms, so an event seen here would mean that the pause was skipped.
        EXPECT_TRUE(bed.events().isEmpty());
        bed.later(50);
        EXPECT_EQ(bed.events(), QStringList({QString::fromLatin1(c.event) + QStringLiteral("/Main")}));
        const QString top = bed.routes.screens().last();
        if (c.id == ID::Account) {
            EXPECT_TRUE(top.startsWith(QStringLiteral("AccountArgs("))) << top.toStdString();
            EXPECT_TRUE(top.contains(QStringLiteral("Device-ABC"))) << top.toStdString();
        } else {
            EXPECT_EQ(top, c.top);
        }
    }
}

TEST(MenuVMImplTest, HomeGoesBackToTheMainScreenOrRenewsItWhenItIsOnTop)
{
    Bed bed;
    bed.make();
    bed.settle();
    bed.routes.navigator->push(std::make_shared<const navigation::SignInArgs>());
    bed.routes.navigator->push(navigation::OtherPlatformsArgs::instance());
    bed.settle();
    bed.vm->option(ID::Home);
    // Longer than the 100 ms a row needs, so the stack has come to rest before it is read.
    bed.later(200);
    ASSERT_EQ(bed.routes.configurations().size(), 1u);
    const auto before = bed.routes.configurations().front();
    EXPECT_EQ(bed.mainArgs->params.size(), 1);

    // A different server option makes the next main screen differ from the one on the stack. The
    // size stays 1 because the screen is replaced, not pushed on top.
    bed.mainArgs->result = std::make_shared<const navigation::VPNArgs>(servers::ServerOptionItem::optimal(true));
    bed.vm->option(ID::Home);
    bed.later(200);
    ASSERT_EQ(bed.routes.configurations().size(), 1u);
    EXPECT_NE(bed.routes.configurations().front(), before) << "a fresh main screen";

    // Without a main screen on the stack nothing happens.
    bed.routes.navigator->replaceStackWith(std::make_shared<const navigation::SignInArgs>());
    bed.settle();
    bed.vm->option(ID::Home);
    bed.later(200);
    EXPECT_EQ(bed.routes.screens(), QStringList({QStringLiteral("SignInArgs(method=Phone)")}));
}

TEST(MenuVMImplTest, ContactLinksChatAndSettingsDoWhatTheySay)
{
    Bed bed;
    bed.config->rawLinks.insert(QStringLiteral("email_support"), QStringLiteral("help@site.test"));
    bed.make();
    bed.at(500);

    bed.vm->openMenu();
    // This kind opens the address it is given, in contrast to the email link below.
    bed.vm->link(QStringLiteral("web_login"), QStringLiteral("https://site.test"));
    bed.later(100);
    EXPECT_EQ(bed.browser->urls, QStringList({QStringLiteral("https://site.test")}));
    EXPECT_TRUE(bed.vm->isDrawerOpen()) << "a link leaves the drawer open";

    // The address passed in is ignored: the pop-up shows the one from the raw links.
    bed.vm->link(QStringLiteral("email_support"), QStringLiteral("ignored@site.test"));
    bed.later(100);
    EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("EmailSupportArgs(help=help@site.test)"));
    EXPECT_FALSE(bed.vm->isDrawerOpen()) << "the pop-up closes the drawer";
    // Both kinds lead to the same pop-up with another medium, whatever address is passed.
    for (const auto& [type, expected] : {std::pair{"telegram", "AppSocialMediaArgs(media=Telegram)"},
                                         std::pair{"twitter", "AppSocialMediaArgs(media=Twitter)"}}) {
        bed.vm->link(QString::fromLatin1(type), QStringLiteral("https://any.test"));
        bed.later(100);
        EXPECT_EQ(bed.routes.shownPopUp(), QString::fromLatin1(expected));
    }
    bed.vm->link(QStringLiteral("fax"), QStringLiteral("123")); // no such kind: nothing
    bed.routes.navigator->dismissPopUp();
    bed.later(600);

    bed.vm->startChat();
    bed.later(100);
    EXPECT_EQ(bed.support->calls, QStringList({QStringLiteral("support:-")}));
    // Only the chat's event is in the list, so the links used above reported none.
    EXPECT_EQ(bed.events(), QStringList({QStringLiteral("menu_start_chat_click/Main")}));

    // The value has to be stored before the settings are opened, because the screen's arguments
    // carry it.
    co::runTest(*bed.clock, bed.appSettings->showWebsitesAfterSuccessfulConnection()->set(true));
    bed.vm->openSettings();
    bed.later(100);
    EXPECT_EQ(bed.routes.screens().last(),
              QStringLiteral("SettingsArgs(switchCountriesAllowed=true, showWebsitesAfterSuccessfulConnection=true)"));
}

TEST(MenuVMImplTest, RemoteRowsReportTheirMetricAndRunTheirActionUnknownActionsDoNothing)
{
    const struct {
        const char* name;
        const char* action;
        std::optional<QString> metric;
        QStringList events;
        QStringList screens;
    } cases[] = {
        {"with a metric",
         "sign_in",
         QStringLiteral("menu_promo_click"),
         {QStringLiteral("menu_promo_click/Main")},
         {QStringLiteral("VPNArgs"), QStringLiteral("SignInArgs")}},
        {"without a metric", "sign_in", std::nullopt, {}, {QStringLiteral("VPNArgs"), QStringLiteral("SignInArgs")}},
        {"an unknown action", "teleport(mars)", std::nullopt, {}, {QStringLiteral("VPNArgs")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bed bed;
        bed.make();
        bed.at(500);
        // An invalid QVariant means that there is no metric, and then no event is reported
        // although the action still runs.
        bed.vm->configOption(QString::fromLatin1(c.action), c.metric ? QVariant(*c.metric) : QVariant());
        bed.later(200);
        EXPECT_EQ(bed.events(), c.events);
        QStringList names;
        for (const QString& screen : bed.routes.screens()) {
            // Cuts off the arguments, so "SignInArgs(method=Phone)" becomes "SignInArgs" and the
            // cases compare screen names only.
            names.append(screen.section(u'(', 0, 0));
        }
        EXPECT_EQ(names, c.screens);
        EXPECT_EQ(bed.routes.shownPopUp(), QStringLiteral("-"));
    }
}

TEST(MenuVMImplTest, ShareWithoutAnAccountFailsAloneAndTheMenuGoesOn)
{
    Bed bed;
    bed.make();
    bed.at(500);
    // No account is stored, so the share job ends without opening a screen. The sign-in row
    // afterwards must still work, which shows that the failure did not end the scope shared by the
    // jobs.
    bed.vm->option(ID::Share);
    bed.later(200);
    EXPECT_EQ(bed.routes.screens().size(), 1);
    bed.vm->option(ID::SignIn);
    bed.later(200);
    EXPECT_EQ(bed.routes.screens().last(), QStringLiteral("SignInArgs(method=Phone)"));
}

TEST(MenuVMImplTest, UpdateInstallsAndHandsOverTheDownloadOnThisDesktop)
{
    Bed bed;
    bed.updates->offerUpdate(Method::Regular, QStringLiteral("9.0.0"));
    // Decides what the opener reports after the install, and with it the snackbar that follows.
    bed.opener->opened = DownloadedUpdateOpener::Opened::DownloadFolder;
    bed.make();
    bed.at(500);
    bed.vm->openMenu();
    bed.vm->versionRow();
    bed.later(100);
    EXPECT_EQ(bed.updates->updates, 1);
    EXPECT_EQ(bed.snackbar(), QStringLiteral("update_download_folder_opened"));
    // Installing from the version row leaves the drawer open, unlike the menu's option rows.
    EXPECT_TRUE(bed.vm->isDrawerOpen());
}

TEST(MenuVMImplTest, UpdateThatCanOpenNothingSaysSo)
{
    Bed bed;
    bed.updates->offerUpdate(Method::Regular, QStringLiteral("9.0.0"));
    // The install itself still counts as run, as `updates` is 1 below; only the message differs
    // from that of the opened folder.
    bed.opener->opened = DownloadedUpdateOpener::Opened::Nothing;
    bed.make();
    bed.at(500);
    bed.vm->openMenu();
    bed.vm->versionRow();
    bed.later(100);
    EXPECT_EQ(bed.updates->updates, 1);
    EXPECT_EQ(bed.snackbar(), QStringLiteral("update_open_failed"));
}

} // namespace
} // namespace tanvex::app::ui::menu
