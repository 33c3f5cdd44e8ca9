/*
 * Builds the side menu's state from the account, the remote configuration, the VPN state, the
 * language and the update offer, and turns taps into navigation, pop-ups, a browser page or an
 * update step. The constructor starts one set-up task and a group of observers, which write the
 * state through Shared::updateState. sendAction launches Shared::act, which picks the handler for
 * the action. The tasks hold Shared and not the view model, so they may end later than it; the
 * destructor clears Shared::vm, and from then on their state changes do nothing.
 */
#include "app/ui/menu/viewmodels/MenuVMImpl.h"

#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/texts/AppTexts.h"
#include "app/ui/main/pop_ups/update/DownloadedUpdateOpener.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/remote_config/loader/ConfigLoader.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/remote_config/store/Links.h"
#include "common/core/remote_config/update/AppUpdateManager.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/Platform.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/selection/AppSettings.h"
#include "common/features/support/messages/SupportRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/features/vpn/model/BannerConditionInputs.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <stdexcept>

namespace tanvex::app::ui::menu {

namespace co = common::coroutines;
using common::account::AccountModelPtr;
using common::presentation::SnackBarInfo;
using common::remote_config::LinkType;
using common::remote_config::MenuExtraOptionModel;
using common::vpn::BannerConditionInputs;
using ID = MenuOption::ID;
using PopUpSlot = common::navigation::ChildSlotState<navigation::PopUpVMArgs>;
using ModalSlot = common::navigation::ChildSlotState<navigation::ModalVMArgs>;
using ScreenStack = common::navigation::ChildStackState<navigation::ScreenVMArgs>;

namespace {

// False both for no account and for an account whose token is empty, so callers need no null check
// of their own.
bool hasToken(const AccountModelPtr& account)
{
    return account && !account->token.isEmpty();
}

bool conditionHolds(const MenuExtraOptionModel& option, const BannerConditionInputs& inputs)
{
    // An option without a condition always passes; the inputs are converted only when there is a
    // condition to ask.
    return !option.condition || (*option.condition)(common::vpn::toConditionInputs(inputs));
}

// Keeps the order of the options and leaves out those whose condition fails. The rows depend on
// the language too, so a change of language needs a new call.
QList<ConfigMenuItem> configItems(const QList<MenuExtraOptionModel>& options, const BannerConditionInputs& inputs,
                                  const QString& language)
{
    QList<ConfigMenuItem> items;
    for (const MenuExtraOptionModel& option : options) {
        if (conditionHolds(option, inputs)) {
            items.append(toConfigMenuItem(option, language));
        }
    }
    return items;
}

bool isMainScreen(const navigation::ScreenConfig& config)
{
    // A null configuration is no main screen. The cast also accepts a type derived from VPNArgs.
    return config && dynamic_cast<const navigation::VPNArgs*>(config.get()) != nullptr;
}

// Which row may be marked: Home while the main screen is alone with nothing over it.
std::optional<ID> destinationOf(const ScreenStack& stack, const PopUpSlot& popUp, const ModalSlot& modal)
{
    // A pop-up or modal hides the main screen even when the stack holds nothing else, so it is
    // tested first.
    if (popUp.child || modal.child) {
        return std::nullopt;
    }
    // A stack of just the VPN screen gives Home; the VPN screen with Settings above it has size 2
    // and gives none.
    if (stack.items.size() == 1 && isMainScreen(stack.items.front().configuration)) {
        return ID::Home;
    }
    return std::nullopt;
}

// A stream that asks `make` for its source only when it is collected.
template <class T, class F>
co::Flow<T> deferred(F make)
{
    // `make` is copied into the flow and runs once for each collection, so what it captures has to
    // stay valid until then.
    return co::Flow<T>([make](co::Collector<T> down) { return make().collect(std::move(down)); });
}

// Removes a loading however the work it covered ends.
struct LoadingGuard {
    // Holds the manager as an owner, so it still exists when the destructor calls it. A copy of
    // the guard would remove the same loading a second time, so keep it as one local variable.
    std::shared_ptr<common::utils::LoadingIndicationManager> manager;
    common::text::LoadingInfo info;
    ~LoadingGuard() { manager->removeLoading(info); }
};

} // namespace

// What the menu's coroutines share. Each takes a shared_ptr to it, so its members stay alive
// across every suspension, even when the view model is destroyed meanwhile. The helpers test vm
// without a lock, so they have to run on the thread that destroys the view model. The constructor
// fills the members by position: a new member needs its initializer at the same place in that
// list.
struct MenuVMImpl::Shared {
    MenuVMImpl* vm = nullptr; // cleared when the view model goes
    std::shared_ptr<common::account::AccountRepository> accountRepository;
    std::shared_ptr<navigation::TanvexNavigator> navigator;
    std::shared_ptr<common::presentation::ExternalBrowser> externalBrowser;
    std::shared_ptr<common::utils::LocaleManager> localeManager;
    std::shared_ptr<const common::remote_config::ConfigStore> configStore;
    std::shared_ptr<common::remote_config::ConfigLoader> configLoader;
    std::shared_ptr<common::support::SupportNavigator> supportNavigator;
    std::shared_ptr<navigation::RemoteActionNavigator> remoteActionNavigator;
    std::shared_ptr<common::support::SupportRepository> supportRepository;
    std::shared_ptr<common::utils::AppInfoProvider> appInfoProvider;
    std::shared_ptr<navigation::NavigationArgsProvider> mainArgsProvider;
    std::shared_ptr<const common::servers::AppSettings> appSettings;
    std::shared_ptr<common::utils::LoadingIndicationManager> loading;
    std::shared_ptr<common::presentation::SnackBarManager> snackBars;
    std::shared_ptr<common::remote_config::AppUpdateManager> updateManager;
    common::tracking::UserActionAnalytics::Grouped analytics;
    std::shared_ptr<common::vpn::VPNManager> vpnManager;
    std::shared_ptr<DownloadedUpdateOpener> downloadedUpdateOpener;
    co::CoroutineScope scope;
    // Counts the reloads that succeeded during checkUpdate. It belongs to this view model's
    // Shared, so a new view model starts again from 0.
    qint32 configReloadCount = 0;

    template <class F>
    void updateState(F change) const
    {
        // `change` gets the current state and its result replaces it whole. An observer therefore
        // changes its own field in the copy it is given and returns the rest as it was; a state
        // built from scratch would wipe the fields of the others.
        if (vm) {
            vm->setStateValue(change(vm->stateValue()));
        }
    }
    void closeMenu() const
    {
        if (vm) {
            vm->closeMenu();
        }
    }
    void setMenuEnabled(bool enabled) const
    {
        if (vm) {
            vm->setMenuEnabled(enabled);
        }
    }

    [[nodiscard]] co::Flow<AccountModelPtr> accounts() const { return accountRepository->account()->flow(); }
    // Pairs the account with the VPN state, the two things an extra option's condition is judged
    // by. Both the set-up and the observer of the extra rows use it, so they judge the conditions
    // on the same kind of inputs.
    [[nodiscard]] co::Flow<BannerConditionInputs> bannerInputs() const
    {
        return co::combine(accounts(), vpnManager->state().asFlow(),
                           [](AccountModelPtr account, common::vpn::VPNState state) {
                               return BannerConditionInputs{std::move(account), std::move(state)};
                           });
    }
    // Collects `flow` from 0.5 s on, running `block` for each value.
    template <class T, class F>
    void observe(co::Flow<T> flow, F block) const
    {
        // The work is done by `block` inside onEachVM; collect only drives the flow, which is why
        // its own lambda is empty.
        scope.launch(common::presentation::onEachVM(std::move(flow), std::move(block)).collect([](const T&) {}));
    }

    static co::Task<void> setUpInitialMenuState(std::shared_ptr<Shared> s);
    static co::Task<void> act(std::shared_ptr<Shared> s, MenuAction action);
    static co::Task<void> navigate(std::shared_ptr<Shared> s, ID id);
    static co::Task<void> goHome(std::shared_ptr<Shared> s);
    static co::Task<void> handleLink(std::shared_ptr<Shared> s, MenuAction::Link link);
    static co::Task<void> startChat(std::shared_ptr<Shared> s);
    static co::Task<void> openSettings(std::shared_ptr<Shared> s);
    static co::Task<void> configOption(std::shared_ptr<Shared> s, MenuAction::ConfigOption option);
    static co::Task<void> checkUpdate(std::shared_ptr<Shared> s);
    void update() const;
};

// Reads everything first and writes the state once at the end, so no half-filled state is shown
// while a read is waiting. If one of the reads throws, the state is not touched and `initialized`
// is not set here.
co::Task<void> MenuVMImpl::Shared::setUpInitialMenuState(std::shared_ptr<Shared> s)
{
    const AccountModelPtr account = co_await s->accountRepository->account()->get();
    const QString language = s->localeManager->locale().value();
    // Takes one value of the stream and stops; later changes reach the rows through the
    // constructor's observer.
    const BannerConditionInputs inputs = co_await co::first(s->bannerInputs());
    const QList<ConfigMenuItem> extra =
        configItems(co_await s->configStore->menuExtraOptions()->get(), inputs, language);
    const QString running = common::utils::identity().applicationVersion();
    std::optional<QString> updateVersion;
    if (const auto offer = s->updateManager->inAppUpdate().value();
        offer && common::utils::compareVersionWith(running, offer->version) < 0) {
        updateVersion = offer->version;
    }
    // The links are those of the configuration's link map (what the links observer follows).
    const MenuState::Links links = menuLinks(co_await s->configStore->appLinks()->get());
    // The old state is ignored and replaced whole, so a field not set here falls back to its
    // default. The lambda may capture locals by reference because updateState calls it before
    // returning.
    s->updateState([&](const MenuState&) {
        MenuState state;
        state.version = running;
        state.showSettings = hasToken(account);
        state.updateVersion = updateVersion;
        state.items = buildMenuOptions(hasToken(account), account != nullptr);
        state.configExtra = extra;
        state.links = links;
        state.initialized = true;
        // Zero stands until the observer of the support repository's unread count brings a number.
        state.unreadCount = 0;
        return state;
    });
}

// Waits ActionDelayMs, then runs the handler for the action. Option, StartChat, OpenSettings and
// ConfigOption go through closeThen, which closes the drawer and waits again, so their step starts
// 2 x ActionDelayMs after the tap. Link, CheckUpdate and Update start after one delay and leave
// the drawer as it is.
co::Task<void> MenuVMImpl::Shared::act(std::shared_ptr<Shared> s, MenuAction action)
{
    co_await co::delay(ActionDelayMs);
    struct Visitor {
        std::shared_ptr<Shared> s;
        // `next` is taken by value so that it lives in this coroutine's frame. The lambdas passed
        // in are themselves coroutines that read their captures through the lambda object, so that
        // object has to exist until the last co_await here is done.
        co::Task<void> closeThen(std::function<co::Task<void>()> next) const
        {
            auto self = s;
            self->closeMenu();
            co_await co::delay(ActionDelayMs);
            co_await next();
        }
        co::Task<void> operator()(const MenuAction::Link& link) const { return handleLink(s, link); }
        co::Task<void> operator()(const MenuAction::Option& option) const
        {
            return closeThen([s = s, id = option.id]() -> co::Task<void> {
                // The event name is put together from the row's metric: a metric "abc" would give
                // "menu_abc_click". It is recorded before navigation starts, so the tap counts
                // even when no screen opens.
                s->analytics.action(QStringLiteral("menu_") + MenuOption::metric(id) + QStringLiteral("_click"));
                // Launched as a task of its own, so act can finish without waiting for the
                // screen's data.
                s->scope.launch(navigate(s, id));
                co_return;
            });
        }
        co::Task<void> operator()(const MenuAction::StartChat&) const
        {
            return closeThen([s = s]() -> co::Task<void> {
                s->scope.launch(startChat(s));
                co_return;
            });
        }
        co::Task<void> operator()(const MenuAction::OpenSettings&) const
        {
            // Here the handler's task is returned and awaited, so act ends only after the settings
            // have been read and the screen pushed.
            return closeThen([s = s]() { return openSettings(s); });
        }
        co::Task<void> operator()(const MenuAction::ConfigOption& option) const
        {
            return closeThen([s = s, option]() -> co::Task<void> {
                s->scope.launch(configOption(s, option));
                co_return;
            });
        }
        co::Task<void> operator()(const MenuAction::CheckUpdate&) const
        {
            s->scope.launch(checkUpdate(s));
            // The work is already launched or done, but std::visit needs the same return type from
            // each overload, so an empty task is returned. Its lambda captures nothing, so it does
            // not matter that the lambda object is gone when the task runs.
            return []() -> co::Task<void> { co_return; }();
        }
        co::Task<void> operator()(const MenuAction::Update&) const
        {
            s->update();
            return []() -> co::Task<void> { co_return; }();
        }
    };
    // `action` is a parameter held in this coroutine's frame and the Visitor lives until the end
    // of this expression, so the references the handlers get stay valid while they are awaited.
    co_await std::visit(Visitor{s}, action.value);
}

// Opens the screen for a row. It runs after the delays in act, so the account is read here anew
// and not taken from the state the row was drawn with.
co::Task<void> MenuVMImpl::Shared::navigate(std::shared_ptr<Shared> s, ID id)
{
    switch (id) {
    case ID::Home: co_await goHome(s); break;
    case ID::Account: {
        const AccountModelPtr account = co_await s->accountRepository->account()->get();
        // The account may have gone between the tap and this point; without one there is nothing
        // to show, so no screen is pushed.
        if (!account) {
            co_return;
        }
        const QString language = co_await s->localeManager->currentLocale();
        const QString deviceId = co_await s->appInfoProvider->deviceId();
        s->navigator->push(
            std::make_shared<const navigation::AccountArgs>(navigation::toAccountInfo(account, language, deviceId)));
        break;
    }
    case ID::SignIn: s->navigator->push(std::make_shared<const navigation::SignInArgs>()); break;
    case ID::Share: {
        const AccountModelPtr account = co_await s->accountRepository->account()->get();
        if (!account) {
            throw std::runtime_error("The share screen needs an account");
        }
        s->navigator->push(std::make_shared<const navigation::ShareArgs>(*account));
        break;
    }
    case ID::OtherPlatforms: s->navigator->push(navigation::OtherPlatformsArgs::instance()); break;
    case ID::Faq: {
        // The FAQ always has an address to offer: the configured one, else the built-in one.
        const QString email = co_await common::remote_config::emailSupportLink(s->configStore);
        s->navigator->push(std::make_shared<const navigation::FaqArgs>(email));
        break;
    }
    }
}

// Brings the main screen to the top. With screens above it, they are dropped and the existing main
// screen stays; when it is already on top, the stack is replaced by a fresh one. A stack without a
// main screen is left alone.
co::Task<void> MenuVMImpl::Shared::goHome(std::shared_ptr<Shared> s)
{
    // Awaited before the stack is read, so the decision below rests on the stack as it is after
    // the wait and not on an older one.
    const navigation::ScreenConfig fresh = co_await s->mainArgsProvider->get();
    const auto& items = s->navigator->stack().current().items;
    std::optional<std::size_t> main;
    // Searches from the top down, so the uppermost main screen wins. The index is unsigned: it is
    // tested before it is lowered, so 3 items give 2, 1, 0 and an empty stack skips the body.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (isMainScreen(items[i].configuration)) {
            main = i;
            break;
        }
    }
    if (!main) {
        co_return;
    }
    // True when something lies above the main screen: with it at index 0 of 3 items, 1 < 3 holds;
    // at index 2 of 3, 3 < 3 does not.
    if (*main + 1 < items.size()) {
        const navigation::ScreenConfig target = items[*main].configuration;
        s->navigator->navigate(
            [target](const std::vector<navigation::ScreenConfig>& stack) {
                // The function is given a stack of its own, so the target is looked up again and
                // the index found above is not reused.
                for (std::size_t i = stack.size(); i-- > 0;) {
                    if (stack[i] == target) {
                        // Keeps the target and what lies below it. For [main, settings, share]
                        // with the target at 0 the end is begin + 1, which leaves [main].
                        return std::vector<navigation::ScreenConfig>(stack.begin(), stack.begin() + i + 1);
                    }
                }
                // The target is not in this stack, so nothing is dropped.
                return stack;
            },
            {});
    } else if (fresh) {
        // Reached only with the main screen on top. A null `fresh` leaves the stack as it is.
        s->navigator->replaceStackWith(fresh);
    }
}

// Only the web site uses the address that came with the tap. E-mail asks the configuration for its
// address at this moment, and Telegram and Twitter open a pop-up that is told just the type.
co::Task<void> MenuVMImpl::Shared::handleLink(std::shared_ptr<Shared> s, MenuAction::Link link)
{
    switch (link.type) {
    case LinkType::Email: {
        const QString address = co_await common::remote_config::emailSupportLink(s->configStore);
        s->navigator->showPopUp(std::make_shared<const navigation::EmailSupportArgs>(address));
        break;
    }
    case LinkType::Telegram:
        s->navigator->showPopUp(
            std::make_shared<const navigation::AppSocialMediaArgs>(AppSocialMediaVM::Type::Telegram));
        break;
    case LinkType::OfficialWebSite: s->externalBrowser->openUrl(link.url); break;
    case LinkType::Twitter:
        s->navigator->showPopUp(
            std::make_shared<const navigation::AppSocialMediaArgs>(AppSocialMediaVM::Type::Twitter));
        break;
    }
}

co::Task<void> MenuVMImpl::Shared::startChat(std::shared_ptr<Shared> s)
{
    // Recorded before the await, so the tap is counted even when opening the support chat fails.
    s->analytics.action(QStringLiteral("menu_start_chat_click"));
    co_await s->supportNavigator->navigateToSupport(std::nullopt);
}

// Both settings are read before the push, because the screen takes them as arguments. They are the
// values of this moment, and if either read throws, no screen is opened.
co::Task<void> MenuVMImpl::Shared::openSettings(std::shared_ptr<Shared> s)
{
    const bool switchCountries = co_await s->appSettings->switchCountriesAllowed()->get();
    const bool showWebsites = co_await s->appSettings->showWebsitesAfterSuccessfulConnection()->get();
    s->navigator->push(std::make_shared<const navigation::SettingsArgs>(switchCountries, showWebsites));
}

co::Task<void> MenuVMImpl::Shared::configOption(std::shared_ptr<Shared> s, MenuAction::ConfigOption option)
{
    // A row without a metric is not tracked, but its action is still carried out.
    if (option.metric) {
        s->analytics.action(*option.metric);
    }
    co_await s->remoteActionNavigator->navigate(option.action);
}

// Refreshes the configuration if the limit allows, then reports the offer the update manager
// holds: a pop-up when there is one, else a short message. Both the CheckUpdate action and
// MenuVMImpl::checkUpdate run it.
co::Task<void> MenuVMImpl::Shared::checkUpdate(std::shared_ptr<Shared> s)
{
    // The guard sits in the coroutine's frame, so the loading stays up across the awaits below and
    // is removed on a normal end as well as on an exception.
    const LoadingGuard loading{s->loading, s->loading->addLoading(common::utils::loadingInfoNow(
                                               textData(AppString::checking_for_update)))};
    if (s->configReloadCount < MaxConfigReloads) {
        const common::Result<void> reloaded = co_await s->configLoader->updateMainConfigData();
        if (reloaded) {
            // Only a successful reload uses up one of the MaxConfigReloads; after a failed one the
            // next check may try again.
            ++s->configReloadCount;
        }
    } else {
        // With the limit reached nothing is loaded; the wait keeps the loading visible for a
        // moment before the answer.
        co_await co::delay(CheckWithoutReloadMs);
    }
    // Read only after the reload or the wait, so an offer that arrived meanwhile is the one shown.
    if (const auto offer = s->updateManager->inAppUpdate().value()) {
        s->navigator->showPopUp(std::make_shared<const navigation::InAppUpdateArgs>(offer->type));
    } else {
        s->snackBars->showMessage(SnackBarInfo::success(textData(AppString::no_updates_message)));
    }
}

// Hands the update to the manager, then lets the opener, if there is one, open what it can and
// tells the user which of the three outcomes it was. Without an opener the manager's step is all
// that happens and no message is shown.
void MenuVMImpl::Shared::update() const
{
    updateManager->handleUpdate();
    if (!downloadedUpdateOpener) {
        return;
    }
    // The offer is read after handleUpdate, so a change made by that call is already seen. It may
    // be empty, and is passed on as it is.
    switch (downloadedUpdateOpener->open(updateManager->inAppUpdate().value())) {
    case DownloadedUpdateOpener::Opened::Nothing:
        snackBars->showMessage(SnackBarInfo::error(textData(AppString::update_open_failed)));
        break;
    case DownloadedUpdateOpener::Opened::DownloadFolder:
        snackBars->showMessage(SnackBarInfo::success(textData(AppString::update_download_folder_opened)));
        break;
    case DownloadedUpdateOpener::Opened::OfferPage:
        snackBars->showMessage(SnackBarInfo::success(textData(AppString::update_page_opened)));
        break;
    }
}

// Joins version and suffix with a dot: "2.3" and "beta" give "2.3.beta". A suffix that is empty or
// only spaces adds nothing, so no trailing dot appears.
QString MenuVMImpl::versionWithSuffix()
{
    const common::utils::AppIdentity& identity = common::utils::identity();
    const QString suffix = identity.versionSuffix();
    return suffix.trimmed().isEmpty() ? identity.applicationVersion() : identity.applicationVersion() + u'.' + suffix;
}

namespace {
// What the menu holds from construction until setUpInitialMenuState replaces it; only the version
// is filled in, and the other fields keep their defaults.
MenuState initialState()
{
    MenuState state;
    state.version = MenuVMImpl::versionWithSuffix();
    return state;
}
} // namespace

// The dependencies are moved into Shared, so the parameters are empty in the body and have to be
// reached through `s`. The body starts the set-up, then the observers, each of which looks after
// its own part of the state.
MenuVMImpl::MenuVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                       std::shared_ptr<common::account::AccountRepository> accountRepository,
                       std::shared_ptr<navigation::TanvexNavigator> navigator,
                       std::shared_ptr<common::presentation::ExternalBrowser> externalBrowser,
                       std::shared_ptr<common::utils::LocaleManager> localeManager,
                       std::shared_ptr<const common::remote_config::ConfigStore> configStore,
                       std::shared_ptr<common::remote_config::ConfigLoader> configLoader,
                       std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                       std::shared_ptr<navigation::RemoteActionNavigator> remoteActionNavigator,
                       std::shared_ptr<common::support::SupportRepository> supportRepository,
                       std::shared_ptr<common::utils::AppInfoProvider> appInfoProvider,
                       std::shared_ptr<navigation::NavigationArgsProvider> mainArgsProvider,
                       std::shared_ptr<const common::servers::AppSettings> appSettings,
                       std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
                       std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
                       std::shared_ptr<common::remote_config::AppUpdateManager> updateManager,
                       std::shared_ptr<const common::tracking::UserActionAnalytics> analytics,
                       std::shared_ptr<common::vpn::VPNManager> vpnManager,
                       std::shared_ptr<DownloadedUpdateOpener> downloadedUpdateOpener)
    : MenuVM(std::move(componentContext), initialState()),
      m_shared(std::make_shared<Shared>(
          Shared{this,
                 std::move(accountRepository),
                 std::move(navigator),
                 std::move(externalBrowser),
                 std::move(localeManager),
                 std::move(configStore),
                 std::move(configLoader),
                 std::move(supportNavigator),
                 std::move(remoteActionNavigator),
                 std::move(supportRepository),
                 std::move(appInfoProvider),
                 std::move(mainArgsProvider),
                 std::move(appSettings),
                 std::move(loadingIndicationManager),
                 std::move(snackBarManager),
                 std::move(updateManager),
                 common::tracking::UserActionAnalytics::Grouped(analytics,
                                                                common::tracking::UserActionAnalytics::Group::Main),
                 std::move(vpnManager),
                 std::move(downloadedUpdateOpener),
                 viewModelScope(),
                 0}))
{
    // Though `s` is a reference, a lambda that captures it by copy gets a shared_ptr of its own,
    // which is what keeps Shared alive for the observers.
    const std::shared_ptr<Shared>& s = m_shared;
    // Closes the drawer on a back press. The handler is held by the collector near the end of this
    // constructor, which also switches it on and off.
    auto back = common::presentation::onBackPressed(*this, 0, std::function<void()>([this] { closeMenu(); }));

    // Launched ahead of the observers, whose values come only from 0.5 s on, which gives the first
    // full state a head start over their single-field changes.
    s->scope.launch(Shared::setUpInitialMenuState(s));
    s->observe(s->configStore->appLinks()->flow(), [s](const common::remote_config::AppLinks& links) {
        s->updateState([&](MenuState state) {
            state.links = menuLinks(links);
            return state;
        });
    });
    s->observe(s->supportRepository->unreadCount(), [s](qint32 count) {
        s->updateState([&](MenuState state) {
            state.unreadCount = count;
            return state;
        });
    });
    {
        // The extra rows depend on four things: the options, the account, the VPN state and the
        // language. They are joined pair by pair, so a change in one of them is judged together
        // with the values of the others.
        auto passing = co::combine(s->configStore->menuExtraOptions()->flow(), s->bannerInputs(),
                                   [](QList<MenuExtraOptionModel> options, BannerConditionInputs inputs) {
                                       return std::pair(std::move(options), std::move(inputs));
                                   });
        auto rows = co::combine(std::move(passing), s->localeManager->locale().asFlow(),
                                [](std::pair<QList<MenuExtraOptionModel>, BannerConditionInputs> options,
                                   QString language) { return configItems(options.first, options.second, language); });
        s->observe(std::move(rows), [s](const QList<ConfigMenuItem>& items) {
            s->updateState([&](MenuState state) {
                state.configExtra = items;
                return state;
            });
        });
    }
    s->observe(s->accounts(), [s](const AccountModelPtr& account) {
        s->updateState([&](MenuState state) {
            // No account gives (false, false), an account with an empty token (false, true), and
            // one with a token (true, true). The pair (true, false) cannot occur, since hasToken
            // is false for a null account.
            state.items = buildMenuOptions(hasToken(account), account != nullptr);
            return state;
        });
    });
    {
        // What is on screen decides which row is marked and whether the drawer may be used. The
        // navigator's places are asked for only when the observation starts.
        auto destinations = deferred<std::optional<ID>>([s] {
            return co::combine(co::combine(s->navigator->stack().value().asFlow(),
                                           s->navigator->popUp().value().asFlow(),
                                           [](ScreenStack stack, PopUpSlot popUp) {
                                               return std::pair(std::move(stack), std::move(popUp));
                                           }),
                               s->navigator->modal().value().asFlow(),
                               [](std::pair<ScreenStack, PopUpSlot> shown, ModalSlot modal) {
                                   return destinationOf(shown.first, shown.second, modal);
                               });
        });
        // While white() is true the destination counts as none, whatever is on screen, so the menu
        // stays closed and disabled.
        auto allowed =
            co::combine(std::move(destinations), s->configStore->white()->flow(),
                        [](std::optional<ID> destination, bool white) { return white ? std::nullopt : destination; });
        s->observe(std::move(allowed), [s](const std::optional<ID>& destination) {
            if (!destination) {
                // Disabling alone would leave an open drawer open, because setMenuEnabled changes
                // only the flag; hence the explicit close.
                s->closeMenu();
                s->setMenuEnabled(false);
                return;
            }
            s->updateState([&](MenuState state) {
                for (MenuOption& option : state.items) {
                    // Assigned for each row, so the old mark is cleared in the same pass.
                    // destinationOf yields no other id than Home, so Home is the one row this can
                    // mark.
                    option.selected = option.id == *destination;
                }
                return state;
            });
            s->setMenuEnabled(true);
        });
    }
    s->observe(s->accounts(), [s](const AccountModelPtr& account) {
        s->updateState([&](MenuState state) {
            state.showSettings = account != nullptr;
            return state;
        });
    });
    // Launched directly and not through observe, so the handler follows the drawer without the 0.5
    // s start. It is enabled only while the drawer is open; otherwise a back press would be taken
    // by the menu with nothing to close.
    s->scope.launch(
        drawerValue().asFlow().collect([back](DrawerValue value) { back->setEnabled(value == DrawerValue::Open); }));
    s->observe(s->updateManager->inAppUpdate().asFlow(),
               [s](const std::optional<common::remote_config::InAppUpdateModel>& offer) {
                   s->updateState([&](MenuState state) {
                       // An empty offer clears the version, so an update that is no longer offered
                       // does not linger in the state.
                       state.updateVersion = offer ? std::optional<QString>(offer->version) : std::nullopt;
                       return state;
                   });
               });
}

MenuVMImpl::~MenuVMImpl()
{
    // Tasks may still own Shared after this, so the pointer is cleared before the base classes are
    // torn down; updateState, closeMenu and setMenuEnabled then do nothing.
    m_shared->vm = nullptr;
}

void MenuVMImpl::sendAction(MenuAction action)
{
    // Returns at once. Each call launches its own task with its own delay, so two quick taps are
    // both carried out.
    m_shared->scope.launch(Shared::act(m_shared, std::move(action)));
}

void MenuVMImpl::checkUpdate()
{
    // Starts the same check as the version row, but without the ActionDelayMs that act waits
    // first. It shares the reload count with the checks started by taps.
    m_shared->scope.launch(Shared::checkUpdate(m_shared));
}

} // namespace tanvex::app::ui::menu
