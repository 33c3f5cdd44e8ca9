#include "app/ui/vpn/viewmodels/VPNVMImpl.h"

#include "app/navigation/Push.h"
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/websites/model/WebsitesItem.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/presentation/icons/AppVectorIcons.h"

namespace tanvex::app::ui::vpn {

namespace {

namespace co = common::coroutines;
using co::Flow;
using co::Task;
using common::account::AccessTier;
using common::remote_config::BannerModel;
using common::remote_config::BannerType;
using common::tracking::UserActionAnalytics;
using common::vpn::TunnelNotice;
using common::vpn::VPNState;
using Style = VPNUIState::Bubble::Message::Style;

// The timings of the bubbles.
constexpr qint64 BubbleGapMs = 300; // after clearing a shown bubble
constexpr qint64 TemporaryBubbleMs = 3000; // how long a timed bubble shows
constexpr qint64 ConnectedServerDelayMs = 300; // after the "Connected" message
// How long after the first Connected the website shortcuts open.
constexpr qint64 WebsitesDelayMs = 1250;

// The words of a notice that the IKEv2 tunnel ended by itself, and why; none for another notice.
std::optional<AppString> endOf(TunnelNotice notice)
{
    switch (notice) {
    case TunnelNotice::CharonStopped: return AppString::vpn_ended_charon_stopped;
    case TunnelNotice::ServerNotAnswering: return AppString::vpn_ended_server_not_answering;
    case TunnelNotice::TunnelEnded: return AppString::vpn_notice_tunnel_ended;
    case TunnelNotice::NameServersNotSet:
    case TunnelNotice::Ipv6NotBlocked:
    case TunnelNotice::NameServersNotGiven:
    case TunnelNotice::HoldNotExclusive:
    case TunnelNotice::HelperStopped:
    case TunnelNotice::DisconnectPending: break;
    }
    return std::nullopt;
}

// The snackbar of a notice about the tunnel that is up.
common::presentation::SnackBarInfo snackBarOf(TunnelNotice notice)
{
    const AppString words = notice == TunnelNotice::NameServersNotSet     ? AppString::vpn_notice_name_servers_not_set
                            : notice == TunnelNotice::NameServersNotGiven ? AppString::vpn_notice_name_servers_not_given
                            : notice == TunnelNotice::HoldNotExclusive    ? AppString::vpn_notice_hold_not_exclusive
                                                                          : AppString::vpn_notice_ipv6_not_blocked;
    return common::presentation::SnackBarInfo::error(textData(words));
}

QString groupOr(const std::optional<QString>& group, UserActionAnalytics::Group fallback)
{
    return group.value_or(UserActionAnalytics::key(fallback));
}

common::presentation::ToolbarAction iconAction(common::icons::AppVectorIcons icon,
                                               common::presentation::Callback onClick)
{
    return common::presentation::ToolbarAction(common::presentation::AnyValue(
                                                   common::images::ImageData(common::icons::imageData(icon))),
                                               std::move(onClick));
}

// The profile button: the account screen of the stored account, made on the application's scope
// so that it completes when the screen has gone.
Task<void> openAccount(VPNVMImpl::Collaborators c)
{
    const common::account::AccountModelPtr account = co_await c.accountRepository->account()->get();
    if (!account) {
        co_return;
    }
    c.analytics->invoke(QStringLiteral("profile_clicked"), UserActionAnalytics::Group::Main);
    const QString locale = co_await c.localeManager->currentLocale();
    const QString deviceId = co_await c.appInfoProvider->deviceId();
    c.navigator->push(
        std::make_shared<const navigation::AccountArgs>(navigation::toAccountInfo(account, locale, deviceId)));
}

VPNUIState initialState(const navigation::VPNArgs& args, const VPNVMImpl::Collaborators& c)
{
    std::optional<BannerState> banner;
    if (args.banner) {
        const navigation::VPNArgs::BannerArgs& b = *args.banner;
        c.analytics->invoke(b.metric ? *b.metric + QStringLiteral("_displayed")
                                     : QString::fromLatin1(VPNVMImpl::DefaultBannerEvent),
                            groupOr(b.actionGroup, UserActionAnalytics::Group::Banner));
        banner =
            BannerState{b.info,
                        MainAction::RemoteBannerAction(b.action, b.actionMetric,
                                                       UserActionAnalytics::key(UserActionAnalytics::Group::Main))};
    }
    const common::text::TextData title = common::text::TextString{QStringLiteral("VPN")};
    common::presentation::Callback onMenu([analytics = c.analytics, menu = c.menuController] {
        analytics->invoke(QStringLiteral("menu_open"), UserActionAnalytics::Group::Main);
        menu->openMenu();
    });
    std::optional<common::presentation::ToolbarAction> profile;
    if (args.hasAccount) {
        profile =
            iconAction(common::icons::AppVectorIcons::Profile,
                       common::presentation::Callback([c] { common::app::applicationScope().launch(openAccount(c)); }));
    }
    const common::presentation::ToolbarState toolbar(title, iconAction(common::icons::AppVectorIcons::Menu, onMenu),
                                                     profile, title);
    return VPNUIState(std::move(banner), c.localeManager->locale().value(), toolbar, args.choice, args.state,
                      std::nullopt, args.promoteText, BottomSheetState::State::Closed, QString());
}

} // namespace

common::text::TextData bubbleMessageForError(const VPNState& state)
{
    using common::vpn::VPNErrorType;
    switch (state.cause().value_or(VPNErrorType::FailedConnection)) {
    case VPNErrorType::PermissionDenied: return textData(AppString::main_message_state_error_permission);
    // The tunnel could not be set up here (its profile not stored): another server would not help.
    case VPNErrorType::ProfileCreationError: return textData(AppString::main_message_state_error_setup);
    // The server refused the account's VPN sign-in, also with what the service has now.
    case VPNErrorType::RadiusError: return textData(AppString::main_message_state_error_sign_in);
    case VPNErrorType::FailedConnection:
    case VPNErrorType::NotLoggedIn:
    case VPNErrorType::IncompleteConfig:
    case VPNErrorType::NoInternetConnection:
    case VPNErrorType::ConnectionTimeout:
    case VPNErrorType::OpenVPNConfigurationFailure:
    case VPNErrorType::OpenVPNConnectionFailure:
    case VPNErrorType::AndroidAlwaysOnFailure: break;
    }
    return textData(AppString::main_message_state_error);
}

servers::ServerOptionItem serverChip(const std::optional<common::servers::ServerModel>& server, const QString& locale,
                                     common::utils::AppUtils& appUtils)
{
    if (!server) {
        return servers::ServerOptionItem::optimal(false);
    }
    const QString tier = server->accessTier == AccessTier::Vip ? QStringLiteral("VIP") : QString();
    const QString country = appUtils.countryNameForLocale(locale, server->countryCode).value_or(server->countryName);
    servers::ServerOptionItem row =
        servers::ServerOptionItem::server(server->id, common::text::TextString{tier + u' ' + country},
                                          server->countryCode, server->selected, std::nullopt);
    row.selected = false;
    return row;
}

VPNVMImpl::VPNVMImpl(std::shared_ptr<const navigation::VPNArgs> args,
                     std::shared_ptr<common::component::ComponentContext> componentContext, Collaborators collaborators)
    : VPNVM([args, collaborators] { return initialState(*args, collaborators); }, std::move(componentContext)),
      m_c(std::move(collaborators)),
      m_mainAnalytics(m_c.analytics, UserActionAnalytics::Group::Main),
      m_isTv(m_c.identity->isTv())
{
    m_sheetBackCallback =
        common::presentation::onBackPressed(*this, common::component::BackCallback::PriorityDefault,
                                            std::function<Task<void>()>([this]() -> Task<void> {
                                                update([](VPNUIState s) {
                                                    return s.withSupportState(BottomSheetState::State::Closed);
                                                });
                                                co_return;
                                            }));
    m_bannerInputs =
        co::distinctUntilChanged(co::combine(m_c.accountRepository->account()->flow(), m_c.vpnManager->state().asFlow(),
                                             [](common::account::AccountModelPtr account, VPNState state) {
                                                 return common::vpn::BannerConditionInputs{std::move(account), state};
                                             }));
    observe();
}

VPNVMImpl::~VPNVMImpl()
{
    // Nothing launched here may run once the members are gone, and back presses go elsewhere.
    viewModelScope().cancel();
    backHandler()->unregisterCallback(m_sheetBackCallback);
}

Flow<QString> VPNVMImpl::region() const
{
    return m_c.localeManager->region();
}

void VPNVMImpl::observe()
{
    const co::CoroutineScope& scope = viewModelScope();
    const auto started = [&scope](auto flow, auto block) {
        scope.launch(common::presentation::onEachVM(std::move(flow), std::move(block)).collect([](const auto&) {}));
    };
    const Flow<QString> locale = m_c.localeManager->locale().asFlow();
    const Flow<common::account::AccountModelPtr> account = m_c.accountRepository->account()->flow();

    started(locale, [this](const QString& language) {
        update([&](VPNUIState s) {
            s.locale = language;
            return s;
        });
    });
    started(co::combine(m_c.serversRepository->currentServer()->flow(), locale,
                        [](std::optional<common::servers::ServerModel> server, QString language) {
                            return std::pair{std::move(server), std::move(language)};
                        }),
            [this](const std::pair<std::optional<common::servers::ServerModel>, QString>& pair) {
                const servers::ServerOptionItem chip = serverChip(pair.first, pair.second, *m_c.appUtils);
                update([&](const VPNUIState& s) { return s.withServer(chip); });
            });
    if (m_isTv) {
        started(co::distinctUntilChanged(
                    co::map(account,
                            [](const common::account::AccountModelPtr& a) { return a ? a->login() : QString(); })),
                [this](const QString& login) {
                    update([&](VPNUIState s) {
                        s.login = login;
                        return s;
                    });
                });
    }
    started(m_c.vpnManager->state().asFlow(), [this](const VPNState& state) {
        viewModelScope().launch(handleWebsitesDisplay(state));
        if (state.cause() == common::vpn::VPNErrorType::PermissionDenied) {
            viewModelScope().launch(tellHelperNotAnswering());
        }
    });
    started(account, [this](const common::account::AccountModelPtr& a) {
        update([&](VPNUIState s) {
            s.promotion = navigation::promoteConfigFor(a);
            return s;
        });
    });

    // The banner with the VPN state it was chosen for: a newer (list, inputs) pair replaces the
    // banner stream of the older one.
    using Chosen = std::pair<std::optional<BannerState>, VPNState>;
    auto pairs = co::combine(co::distinctUntilChanged(m_c.configStore->banners()->flow()), m_bannerInputs,
                             [](QList<BannerModel> banners, common::vpn::BannerConditionInputs inputs) {
                                 return std::pair{std::move(banners), std::move(inputs)};
                             });
    auto chosen =
        co::flatMapLatest(std::move(pairs),
                          [this](
                              std::pair<QList<BannerModel>, common::vpn::BannerConditionInputs> pair) -> Flow<Chosen> {
                              const VPNState connection = pair.second.connection;
                              return co::map(bannerFor(std::move(pair.first), std::move(pair.second)),
                                             [connection](std::optional<BannerState> banner) {
                                                 return Chosen{std::move(banner), connection};
                                             });
                          });
    started(std::move(chosen), [this](const Chosen& c) {
        update([&](VPNUIState s) {
            s.bannerState = c.first;
            s.state = c.second;
            // A disconnect is done once the tunnel is no longer reported up.
            s.disconnecting = s.disconnecting && c.second.isConnected();
            return s;
        });
    });

    // At once: a stop waiting for the helper ends when the tunnel is down by other means (the
    // helper restarted), so a later tunnel is never the one it stops.
    scope.launch(m_c.vpnManager->state().asFlow().collect([this](const VPNState& state) {
        if (!state.isConnected()) {
            m_pendingStop.cancel();
        }
        if (state.isIdle() || state.isError()) {
            forgetNotices();
        }
        if (state.isConnected() || state == VPNState::Connecting) {
            forgetEnds();
        }
    }));
    // At once: what there is to tell about the tunnel, as it comes.
    scope.launch(m_c.vpnManager->notices().collect([this](const TunnelNotice& notice) { tell(notice); }));
    // At once: the back callback follows the sheet, and the bubble follows the VPN.
    scope.launch(co::distinctUntilChanged(co::map(common::presentation::stateFlow(*this), [](const VPNUIState& s) {
                     return s.supportState;
                 })).collect([callback = m_sheetBackCallback](BottomSheetState::State state) {
        callback->setEnabled(state == BottomSheetState::State::Expanded);
    }));
    using Pair = std::pair<VPNState, std::optional<common::servers::ServerModel>>;
    scope.launch(
        co::collectLatest(co::combine(m_c.vpnManager->state().asFlow(), m_c.serversRepository->currentServer()->flow(),
                                      [](VPNState state, std::optional<common::servers::ServerModel> server) {
                                          return Pair{state, std::move(server)};
                                      }),
                          [this](Pair pair) { return showInfoBubble(pair.first, std::move(pair.second)); }));
}

// --- actions ---

void VPNVMImpl::sendAction(MainAction action)
{
    viewModelScope().launch(handle(std::move(action)));
}

Task<void> VPNVMImpl::handle(MainAction action)
{
    if (action.as<MainAction::Servers>()) {
        viewModelScope().launch(handleServersClick());
    } else if (action.as<MainAction::Logout>()) {
        m_c.navigator->showPopUp(navigation::LogoutArgs::instance());
    } else if (action.as<MainAction::MainClick>()) {
        if (stateValue().disconnecting || m_connectChecking) {
            co_return; // the disconnect or connect pressed before is still being carried out
        }
        co_await trackMainClick();
        viewModelScope().launch(handleMainClick());
    } else if (action.as<MainAction::PromoteClick>()) {
        co_await handlePromote();
    } else if (const auto* support = action.as<MainAction::SupportAction>()) {
        if (support->type.as<SupportActionType::Email>()) {
            co_await m_c.emailSupportNavigator->openEmailSupport();
        } else if (const auto* moved = support->type.as<SupportActionType::NewState>()) {
            update([state = moved->state](const VPNUIState& s) { return s.withSupportState(state); });
        } else {
            co_await m_c.chatSupportNavigator->navigateToSupport(std::nullopt);
        }
    } else if (const auto* banner = action.as<MainAction::RemoteBannerAction>()) {
        for (const auto& [name, value] : banner->metricEventPairs) {
            m_c.analytics->invoke(name, value);
        }
        co_await m_c.remoteActionNavigator->navigate(banner->id);
    }
}

Task<void> VPNVMImpl::trackMainClick()
{
    // The screen's state decides, not the VPN's: what the user saw when pressing.
    if (stateValue().state.isIdle()) {
        m_mainAnalytics.action(QStringLiteral("connect_click"));
        co_await m_c.connectionTracker->value().touchConnect();
    } else {
        m_mainAnalytics.action(QStringLiteral("disconnect_click"));
        co_await m_c.connectionTracker->value().touchDisconnect();
    }
}

Task<void> VPNVMImpl::handleMainClick()
{
    const VPNState vpn = m_c.vpnManager->state().value();
    if (vpn.isConnected()) {
        co_await disconnectConnected();
        co_return;
    }
    if (!vpn.isIdle()) {
        m_c.vpnManager->disconnect(false);
        co_return;
    }
    const AccessTier tier = co_await m_c.accountRepository->accessTier()->get();
    if (tier == AccessTier::None) {
        if (m_isTv) {
            m_c.navigator->push(std::make_shared<const navigation::SignInArgs>());
        } else {
            signUp();
        }
        co_return;
    }
    if (const auto notice = m_c.accountRepository->secretsNotice()) {
        // Without its secrets the account would be sent with an empty VPN password.
        update([&](const VPNUIState& s) { return s.withBubble(Bubble::Message{notice->brief, Style::Error}); });
        co_return;
    }
    // The press shows at once, while the helper is asked (a stopped one answers only when the
    // check's time is out).
    m_connectChecking = true;
    update([](VPNUIState s) {
        s.state = VPNState::Connecting;
        return s;
    });
    const bool answers = co_await m_c.permissionManager->requestSystemExtensionPermission();
    m_connectChecking = false;
    if (!answers) {
        update([vpn = m_c.vpnManager->state().value()](VPNUIState s) {
            s.state = vpn;
            return s;
        });
        showHelperPopUp();
        co_return;
    }
    m_c.vpnManager->connect();
}

Task<void> VPNVMImpl::disconnectConnected()
{
    update([](VPNUIState s) {
        s.disconnecting = true;
        return s;
    });
    // A connected tunnel goes down only through a helper that answers. One that listens without
    // answering (stopped, hung) would leave it up behind an Idle screen: it is told as before a
    // connect, the screen keeps showing what the helper last said, and the stop waits for it.
    if (co_await m_c.permissionManager->requestSystemExtensionPermission()) {
        m_c.vpnManager->disconnect(false);
        co_return;
    }
    showHelperPopUp();
    m_pendingStop.cancel();
    m_pendingStop = viewModelScope().launch(stopWhenTheHelperAnswers());
}

Task<void> VPNVMImpl::stopWhenTheHelperAnswers()
{
    const qint64 until = co::clock().monotonicMs() + StopWaitMs;
    while (co::clock().monotonicMs() < until) {
        co_await co::delay(StopRecheckMs);
        if (co_await m_c.permissionManager->requestSystemExtensionPermission()) {
            m_c.navigator->dismissPopUpWithType<navigation::SystemExtensionNotGrantedArgs>();
            m_c.vpnManager->disconnect(false);
            co_return;
        }
    }
    // The pop-up said the stop is carried out if the helper answers within that time: no more.
    m_c.navigator->dismissPopUpWithType<navigation::SystemExtensionNotGrantedArgs>();
    const Bubble::Message notCarriedOut{textData(AppString::disconnect_not_carried_out), Style::Error};
    update([&](VPNUIState s) {
        s.disconnecting = false;
        return s.withBubble(notCarriedOut);
    });
    co_await withdrawWhenTheHelperAnswers(notCarriedOut);
}

// The disconnect's wait is over and the tunnel is still up: the screen says so, in the words of what
// holds it (charon for an IKEv2 server, else the helper), and the button is a Disconnect button
// again. The bubble goes with the next state (Idle once the tunnel is down).
Task<void> VPNVMImpl::tellDisconnectPending()
{
    const std::optional<common::servers::ServerModel> server = co_await m_c.serversRepository->currentServer()->get();
    if (const VPNState vpn = m_c.vpnManager->state().value(); vpn.isIdle() || vpn.isError()) {
        co_return; // down meanwhile
    }
    const AppString words = server && common::servers::isDefaultType(server->type)
                                ? AppString::vpn_disconnect_waiting_for_charon
                                : AppString::disconnect_not_carried_out;
    const Bubble::Message pending{textData(words), Style::Error};
    update([&](VPNUIState s) {
        s.disconnecting = false;
        return s.withBubble(pending);
    });
}

// The attempt ended because the helper did not answer its check just now: told at once.
Task<void> VPNVMImpl::tellHelperNotAnswering()
{
    showHelperPopUp();
    co_return;
}

void VPNVMImpl::showHelperPopUp()
{
    // A tunnel that ended because the helper stopped was told already (a connect it was on its way
    // to then fails too, as the helper no longer answers): that pop-up says more, with the same way
    // to start the helper again.
    const auto& shown = m_c.navigator->popUp().current().child;
    if (shown && dynamic_cast<const navigation::HelperStoppedArgs*>(shown->configuration.get())) {
        return;
    }
    m_c.navigator->showPopUp(navigation::SystemExtensionNotGrantedArgs::instance());
    if (!m_popUpWatch.isActive()) {
        m_popUpWatch = viewModelScope().launch(dismissPopUpWhenTheHelperAnswers());
    }
}

namespace {
template <class Navigator>
bool showsHelperPopUp(const Navigator& navigator)
{
    const auto& shown = navigator.popUp().current().child;
    return shown && dynamic_cast<const navigation::SystemExtensionNotGrantedArgs*>(shown->configuration.get());
}
} // namespace

// "Not responding" is no longer true once the helper answers: the pop-up goes (a stop waiting
// for it is carried out by its own wait).
Task<void> VPNVMImpl::dismissPopUpWhenTheHelperAnswers()
{
    co_await co::nextEventLoopTurn();
    while (showsHelperPopUp(*m_c.navigator)) {
        co_await co::delay(StopRecheckMs);
        if (!showsHelperPopUp(*m_c.navigator)) {
            co_return;
        }
        if (co_await m_c.permissionManager->requestSystemExtensionPermission()) {
            m_c.navigator->dismissPopUpWithType<navigation::SystemExtensionNotGrantedArgs>();
            co_return;
        }
    }
}

// "Still does not answer" is no longer true once the helper answers.
Task<void> VPNVMImpl::withdrawWhenTheHelperAnswers(Bubble::Message message)
{
    const auto shown = [&] {
        const auto& bubble = stateValue().bubble;
        const auto* text = bubble ? bubble->as<Bubble::Message>() : nullptr;
        return text && *text == message;
    };
    while (shown()) {
        co_await co::delay(StopRecheckMs);
        if (!shown()) {
            co_return;
        }
        if (co_await m_c.permissionManager->requestSystemExtensionPermission()) {
            if (shown()) {
                update([](const VPNUIState& s) { return s.withoutBubble(); });
            }
            co_return;
        }
    }
}

Task<void> VPNVMImpl::handleServersClick()
{
    const AccessTier tier = co_await m_c.accountRepository->accessTier()->get();
    if (tier == AccessTier::None) {
        if (m_isTv) {
            m_c.navigator->push(std::make_shared<const navigation::SignInArgs>());
        } else {
            signUp();
        }
        co_return;
    }
    if (!co_await m_c.permissionManager->requestSystemExtensionPermission()) {
        showHelperPopUp();
        co_return;
    }
    co_await navigation::push(*m_c.navigator, *m_c.serversModalArgsProvider);
}

void VPNVMImpl::signUp()
{
    viewModelScope().launch([navigator = m_c.navigator, provider = m_c.signUpArgsProvider]() -> Task<void> {
        co_await navigation::push(*navigator, *provider);
    });
}

Task<void> VPNVMImpl::handlePromote()
{
    const common::account::AccountModelPtr account = co_await m_c.accountRepository->account()->get();
    if (!account) {
        co_return;
    }
    auto share = std::make_shared<navigation::ShareArgs>(*account);
    share->transition = navigation::Transition::Fade;
    m_c.navigator->push(std::move(share));
}

Task<void> VPNVMImpl::handleWebsitesDisplay(VPNState state)
{
    if (m_isTv) {
        co_return;
    }
    if (state.isIdle()) {
        websitesShown = false;
        co_return;
    }
    if (!state.isConnected() || websitesShown) {
        co_return;
    }
    websitesShown = true;
    // Read once: switching the setting on later in the same connection changes nothing.
    if (!co_await m_c.appSettings->showWebsitesAfterSuccessfulConnection()->get()) {
        co_return;
    }
    co_await co::delay(WebsitesDelayMs);
    const QList<common::websites::WebsiteModel> sites = co_await co::first(m_c.websitesRepository->webSites());
    QList<websites::WebsitesItem> items;
    items.reserve(sites.size());
    for (const auto& site : sites) {
        items.append(websites::toWebsitesItem(site));
    }
    m_c.navigator->push(std::make_shared<const navigation::WebsitesArgs>(std::move(items)));
}

// --- notices ---

void VPNVMImpl::tell(TunnelNotice notice)
{
    if (notice == TunnelNotice::HelperStopped) {
        m_c.navigator->showPopUp(navigation::HelperStoppedArgs::instance());
        return;
    }
    if (notice == TunnelNotice::DisconnectPending) {
        viewModelScope().launch(tellDisconnectPending());
        return;
    }
    // A tunnel that ended by itself is told with why, in a snackbar that stays after it is down
    // until the connection moves on.
    if (const auto ended = endOf(notice)) {
        m_c.snackBarManager->showMessage(common::presentation::SnackBarInfo::error(textData(*ended)));
        endsTold.insert(*ended);
        return;
    }
    // What the tunnel could not set is told while it is up or on its way, once a connection.
    const VPNState vpn = m_c.vpnManager->state().value();
    if (vpn.isIdle() || vpn.isError() || !noticesTold.insert(notice).second) {
        return;
    }
    m_c.snackBarManager->showMessage(snackBarOf(notice));
}

void VPNVMImpl::forgetNotices()
{
    for (const TunnelNotice notice : std::exchange(noticesTold, {})) {
        m_c.snackBarManager->withdraw(snackBarOf(notice));
    }
}

void VPNVMImpl::forgetEnds()
{
    for (const AppString words : std::exchange(endsTold, {})) {
        m_c.snackBarManager->withdraw(common::presentation::SnackBarInfo::error(textData(words)));
    }
}

// --- banners ---

Flow<std::optional<BannerState>> VPNVMImpl::bannerFor(QList<BannerModel> banners,
                                                      common::vpn::BannerConditionInputs inputs) const
{
    const auto none = [] { return co::flowOf<std::optional<BannerState>>({std::nullopt}); };
    const BannerModel* chosen = nullptr;
    for (const BannerModel& banner : banners) {
        if (navigation::conditionHolds(banner, inputs) && (!chosen || banner.priority > chosen->priority)) {
            chosen = &banner;
        }
    }
    if (!chosen) {
        return none();
    }
    const BannerModel banner = *chosen;
    m_c.analytics->invoke(banner.metricName ? *banner.metricName + QStringLiteral("_displayed")
                                            : QString::fromLatin1(DefaultBannerEvent),
                          groupOr(banner.metricActionGroup, UserActionAnalytics::Group::Banner));
    const MainAction action =
        MainAction::RemoteBannerAction(banner.action, banner.actionMetric,
                                       groupOr(banner.metricActionGroup, UserActionAnalytics::Group::Banner));
    const Flow<QString> locale = m_c.localeManager->locale().asFlow();
    switch (banner.type) {
    case BannerType::Info:
        // No data, data that is not an info banner, or texts in neither the language nor
        // English: no banner.
        return co::map(locale, [banner, action](const QString& language) -> std::optional<BannerState> {
            const auto info = navigation::toInfoBanner(language, banner);
            if (!info) {
                return std::nullopt;
            }
            return BannerState{*info, action};
        });
    case BannerType::Image:
        return co::map(locale, [banner, action](const QString& language) -> std::optional<BannerState> {
            return BannerState{toImageBanner(banner, language), action};
        });
    }
    return none();
}

// --- bubbles ---

Task<void> VPNVMImpl::showInfoBubble(VPNState state, std::optional<common::servers::ServerModel> server)
{
    if (state.isIdle()) {
        if (m_greetingShown) {
            update([](const VPNUIState& s) { return s.withoutBubble(); });
            co_return;
        }
        m_greetingShown = true;
        showTemporaryBubble(textData(AppString::main_message_greetings), Style::Notification);
        co_await awaitTemporaryBubble();
    } else if (state == VPNState::Connecting) {
        showTemporaryBubble(textData(AppString::main_message_state_connecting), Style::Notification);
        co_await awaitTemporaryBubble();
    } else if (state.isConnected()) {
        showTemporaryBubble(textData(AppString::main_message_state_connected), Style::Notification);
        co_await awaitTemporaryBubble();
        update([](const VPNUIState& s) { return s.withoutBubble(); });
        co_await co::delay(ConnectedServerDelayMs);
        if (server) {
            update([&](const VPNUIState& s) { return s.withBubble(Bubble::ConnectedServer{*server}); });
        }
    } else {
        if (stateValue().bubble) {
            update([](const VPNUIState& s) { return s.withoutBubble(); });
            co_await co::delay(BubbleGapMs);
        }
        update([&](const VPNUIState& s) {
            return s.withBubble(Bubble::Message{bubbleMessageForError(state), Style::Error});
        });
    }
}

Task<void> VPNVMImpl::awaitTemporaryBubble()
{
    // The timed bubble belongs to the run that started it: when a newer pair cancels the run, the
    // bubble ends with it and clears nothing, so it cannot wipe the newer state's bubble.
    const co::Job job = m_temporaryBubbleJob;
    try {
        co_await job.join();
    } catch (const co::CancelledError&) {
        job.cancel();
        throw;
    }
}

void VPNVMImpl::showTemporaryBubble(common::text::TextData text, Style style)
{
    m_temporaryBubbleJob.cancel();
    m_temporaryBubbleJob = viewModelScope().launch(temporaryBubble(std::move(text), style));
}

Task<void> VPNVMImpl::temporaryBubble(common::text::TextData text, Style style)
{
    if (stateValue().bubble) {
        update([](const VPNUIState& s) { return s.withoutBubble(); });
        co_await co::delay(BubbleGapMs);
    }
    update([&](const VPNUIState& s) { return s.withBubble(Bubble::Message{text, style}); });
    co_await co::delay(TemporaryBubbleMs);
    update([](const VPNUIState& s) { return s.withoutBubble(); });
}

} // namespace tanvex::app::ui::vpn
