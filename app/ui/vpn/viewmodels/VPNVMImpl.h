#pragma once

#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/resources/AppString.h"
#include "app/ui/menu/viewmodels/MenuController.h"
#include "app/ui/vpn/viewmodels/VPNVM.h"
#include "common/core/coroutines/Job.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/repository/ServersRepository.h"
#include "common/features/servers/selection/AppSettings.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/features/vpn/model/BannerConditionInputs.h"
#include "common/features/vpn/tracker/VPNConnectionTracker.h"
#include "common/features/websites/repository/WebsitesRepository.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <QString>

#include <memory>
#include <optional>
#include <set>

namespace tanvex::app::ui::vpn {

// The working view model of the connect screen.
//
// From its construction it keeps the screen state current: the language, the current server's
// chip, the promotion, the remote banner with the VPN state (all from 0.5 s on; until then the
// screen shows what the navigation arguments held), the account's login on a television, the
// support sheet's back handling and the bubble over the connect button (at once).
//
// Bubbles: each (VPN state, current server) pair starts a new bubble run and cancels the one
// before, together with the timed bubble that run started, so a later state never clears the
// bubble of an earlier one. The first Idle greets ("main_message_greetings", 3 s); Connecting
// and Connected show their message for 3 s (0.3 s after clearing a shown bubble); 300 ms after
// the Connected message the connected server's bubble follows and stays; an Error message stays
// until the state changes.
//
// Actions: the connect button connects when Idle (sign-up, or sign-in on a television, without
// an account; a bubble that says why when the account's secrets could not be read; the
// system-extension pop-up when the permission is refused) and disconnects in every other state;
// the server chip opens the countries screen after the same checks. A connect shows at once
// (Connecting) while the helper is asked. A disconnect of a connected tunnel shows at once that it
// is being done (`disconnecting`, until the tunnel is reported down) and asks the helper first:
// one that does not answer gets the system-extension pop-up, and the stop is carried out when it
// answers again (asked every StopRecheckMs for StopWaitMs); after that the pop-up goes and the
// screen says the tunnel was not disconnected, until the helper answers again. A stop the helper
// took whose tunnel is still up when the VPN manager's wait for it is over (DisconnectPending: an
// IKEv2 tunnel while charon does not answer) ends `disconnecting` as well: the bubble says the
// tunnel is still being disconnected (charon's words for an IKEv2 server, the helper's otherwise)
// until the state changes. Presses while connecting or disconnecting change nothing. A connection
// that ends as a denied permission (the helper could not be reached or stopped answering) is told
// at once with the system-extension pop-up. The pop-up goes once the helper answers again (asked
// every StopRecheckMs). After the first Connected of a connection the website shortcuts open
// 1.25 s later when the setting is on (once per connection, for every instance: websitesShown is
// re-armed by Idle; never on a television).
//
// Notices about the tunnel, as the VPN manager tells them: what the helper could not set for the
// tunnel that is up or on its way (its name servers, the IPv6 block) is told in an error snackbar,
// each once per connection for every instance (noticesTold is re-armed when the connection ends:
// Idle or Error, and a snackbar still shown or waiting then is taken back, as it is no longer
// true); one that comes with no connection is not told. A tunnel that ended because the helper
// stopped is told with the helper's pop-up in its own words (HelperStoppedArgs), which offers to
// start the helper again; while it is shown, a connect that fails as a denied permission (it was on
// its way up when the helper stopped) does not replace it with the system-extension pop-up. An
// IKEv2 tunnel that ended by itself (charon stopped, its server no longer answered) is told why in
// an error snackbar, which stays once the tunnel is down; so is one that was up and ended by itself
// otherwise, the helper still running (TunnelEnded: openvpn ended), whatever the state then. Such a
// snackbar, on screen or still waiting, is taken back once the connection moves on (the state
// changes to Connecting or Connected: the next connect begins), as it is about a connection that is
// over (endsTold).
class VPNVMImpl final : public VPNVM {
public:
    // The event name of a remote banner without a metric name.
    static constexpr const char* DefaultBannerEvent = "banner_displayed";
    // A disconnect the helper did not answer: how often it is asked again, and for how long.
    static constexpr qint64 StopRecheckMs = 2000;
    static constexpr qint64 StopWaitMs = 60'000;

    struct Collaborators {
        std::shared_ptr<common::remote_config::ConfigStore> configStore;
        std::shared_ptr<const common::tracking::UserActionAnalytics> analytics;
        std::shared_ptr<common::utils::LocaleManager> localeManager;
        std::shared_ptr<navigation::TanvexNavigator> navigator;
        std::shared_ptr<common::account::AccountRepository> accountRepository;
        std::shared_ptr<navigation::NavigationArgsProvider> serversModalArgsProvider;
        std::shared_ptr<common::servers::ServersRepository> serversRepository;
        std::shared_ptr<common::vpn::VPNManager> vpnManager;
        std::shared_ptr<navigation::RemoteActionNavigator> remoteActionNavigator;
        std::shared_ptr<common::vpn::VPNConnectionTracker::Lazy> connectionTracker;
        std::shared_ptr<common::utils::AppUtils> appUtils;
        std::shared_ptr<navigation::NavigationArgsProvider> signUpArgsProvider;
        // E-mail support; the support chat.
        std::shared_ptr<common::support::SupportNavigator> emailSupportNavigator;
        std::shared_ptr<common::support::SupportNavigator> chatSupportNavigator;
        std::shared_ptr<common::websites::WebsitesRepository> websitesRepository;
        std::shared_ptr<common::utils::AppInfoProvider> appInfoProvider;
        std::shared_ptr<common::servers::AppSettings> appSettings;
        std::shared_ptr<common::utils::PlatformPermissionManager> permissionManager;
        std::shared_ptr<menu::MenuController> menuController;
        std::shared_ptr<const common::utils::AppIdentity> identity;
        std::shared_ptr<common::presentation::SnackBarManager> snackBarManager;
    };

    VPNVMImpl(std::shared_ptr<const navigation::VPNArgs> args,
              std::shared_ptr<common::component::ComponentContext> componentContext, Collaborators collaborators);
    ~VPNVMImpl() override;

    [[nodiscard]] common::coroutines::Flow<QString> region() const override;
    void sendAction(MainAction action) override;

    // Whether the website shortcuts were opened for the current connection; shared by every
    // instance, re-armed by Idle.
    static inline bool websitesShown = false;
    // The notices told in a snackbar for the current connection; shared by every instance,
    // re-armed when the connection ends.
    static inline std::set<common::vpn::TunnelNotice> noticesTold;
    // The words of the tunnel ends told in a snackbar since the connection last moved on; shared by
    // every instance.
    static inline std::set<AppString> endsTold;

private:
    using Bubble = VPNUIState::Bubble;

    // A state change made now, on the main thread.
    template <class F>
    void update(F change)
    {
        setStateValue(change(stateValue()));
    }
    void observe();

    common::coroutines::Task<void> handle(MainAction action);
    common::coroutines::Task<void> trackMainClick();
    common::coroutines::Task<void> handleMainClick();
    common::coroutines::Task<void> disconnectConnected();
    common::coroutines::Task<void> stopWhenTheHelperAnswers();
    common::coroutines::Task<void> tellHelperNotAnswering();
    common::coroutines::Task<void> tellDisconnectPending();
    // Shows the pop-up of a helper that does not answer; it goes once the helper answers again.
    void showHelperPopUp();
    common::coroutines::Task<void> dismissPopUpWhenTheHelperAnswers();
    // Takes the bubble `message` down once the helper answers again.
    common::coroutines::Task<void> withdrawWhenTheHelperAnswers(Bubble::Message message);
    common::coroutines::Task<void> handleServersClick();
    void signUp();
    common::coroutines::Task<void> handlePromote();
    common::coroutines::Task<void> handleWebsitesDisplay(common::vpn::VPNState state);
    void tell(common::vpn::TunnelNotice notice);
    // The connection ended: what was told of it is no longer true.
    void forgetNotices();
    // The connection moved on: what was told of the end of the one before is over.
    void forgetEnds();

    // The banner stream of one (banner list, inputs) pair.
    [[nodiscard]] common::coroutines::Flow<std::optional<BannerState>> bannerFor(
        QList<common::remote_config::BannerModel> banners, common::vpn::BannerConditionInputs inputs) const;

    common::coroutines::Task<void> showInfoBubble(common::vpn::VPNState state,
                                                  std::optional<common::servers::ServerModel> server);
    // Starts the timed bubble (temporaryBubbleJob), cancelling the one running.
    void showTemporaryBubble(common::text::TextData text, Bubble::Message::Style style);
    // Waits for the timed bubble to end; cancelled, it cancels the bubble too.
    common::coroutines::Task<void> awaitTemporaryBubble();
    common::coroutines::Task<void> temporaryBubble(common::text::TextData text, Bubble::Message::Style style);

    Collaborators m_c;
    common::tracking::UserActionAnalytics::Grouped m_mainAnalytics;
    bool m_isTv = false;
    std::shared_ptr<common::component::BackCallback> m_sheetBackCallback;
    common::coroutines::Flow<common::vpn::BannerConditionInputs> m_bannerInputs;
    bool m_greetingShown = false;
    common::coroutines::Job m_temporaryBubbleJob;
    // The stop that waits for the helper to answer again; it ends when the tunnel goes down.
    common::coroutines::Job m_pendingStop;
    // A connect was pressed and the helper is being asked.
    bool m_connectChecking = false;
    // Takes the helper's pop-up down once the helper answers again.
    common::coroutines::Job m_popUpWatch;
};

// The text of the bubble of an Error state: the permission's when it was denied, the set-up's
// when the tunnel could not be set up on this computer, else the general one.
[[nodiscard]] common::text::TextData bubbleMessageForError(const common::vpn::VPNState& state);

// The current server's chip: the optimal row without a server, else the server's row (not
// selected) titled "VIP" or "" for its tier, one blank and its country's name in `locale`
// (the server's own name when there is none).
[[nodiscard]] servers::ServerOptionItem serverChip(const std::optional<common::servers::ServerModel>& server,
                                                   const QString& locale, common::utils::AppUtils& appUtils);

} // namespace tanvex::app::ui::vpn
