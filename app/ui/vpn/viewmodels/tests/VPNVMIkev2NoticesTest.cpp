// The connect screen over the real VPN manager and connection manager, with the IKEv2 handler over
// a scripted profile store and the program's notice of IKEv2 that cannot be used here, on the
// virtual clock: what the store tells about an IKEv2 connection reaches the screen as the OpenVPN
// tunnel's does (the snackbar of what the helper could not set, the helper's pop-up of a connection
// that ended because the helper stopped); a connect while charon is stopped is told once.

#include "app/resources/AppString.h"
#include "app/snackbar/ProtocolNoticeSnackBar.h"
#include "app/texts/AppTexts.h"
#include "app/ui/vpn/viewmodels/tests/VPNVMFixture.h"
#include "common/core/accel/KeychainUtils.h"
#include "common/features/vpn/connection/VPNConnectionManagerImpl.h"
#include "common/features/vpn/handlers/DefaultAccelProtocolHandler.h"
#include "common/features/vpn/manager/VPNManagerImpl.h"
#include "platform/keychain/Keychain.h"
#include "platform/vpnprofile/tests/FakeVPNProfileManager.h"

namespace tanvex::app::ui::vpn {
namespace {

using common::presentation::SnackBarInfo;
using common::vpn::VPNState;
using platform::tunnel::TunnelNotice;
using platform::tunnel::VPNStatus;

class VPNVMIkev2NoticesTest : public testing::VPNVMTest {
protected:
    VPNVMIkev2NoticesTest()
    {
        using common::servers::ServerTypeGroup;
        common::servers::ServerModel ikev2 = common::vpn::testing::server(QStringLiteral("ike"), QStringLiteral("X"),
                                                                          common::servers::ServerType::IKEV2);
        ikev2.ip = QStringLiteral("203.0.113.7");
        ikev2.config = QStringLiteral(R"({"server":"vpn.example.net"})");
        catalogue->catalogue = {ikev2};
        catalogue->current->value.setValue(ikev2);
        handler = std::make_shared<common::vpn::DefaultAccelProtocolHandler>(
            nullptr, nullptr, profiles,
            std::make_shared<common::accel::KeychainUtils>(std::make_shared<platform::InMemoryKeychain>(),
                                                           QStringLiteral("com.corvane.pyrelle")),
            QStringLiteral("Tanvex"), *scope, [] { return credentials(); }, notice);
        connection = std::make_shared<common::vpn::VPNConnectionManagerImpl>(
            common::vpn::VPNConnectionManagerImpl::Providers{{ServerTypeGroup::Default, handler}}, *scope);
        manager = std::make_shared<common::vpn::VPNManagerImpl>(nullptr, gate, accounts, catalogue, connection,
                                                                cascadeTracker, store, logger, switchAllowed,
                                                                permission, *scope);
    }
    ~VPNVMIkev2NoticesTest() override { vm.reset(); }

    static common::coroutines::Task<std::optional<common::vpn::RadiusCredentials>> credentials()
    {
        co_return common::vpn::RadiusCredentials{QStringLiteral("radius-login"), QStringLiteral("radius-pass")};
    }

    // The screen over the real manager, signed in, with its observers started; the snackbars that
    // come on screen are recorded.
    void open()
    {
        signIn();
        identity = std::make_shared<testing::ScreenIdentity>(false);
        VPNVMImpl::Collaborators c{config,       userActions, locale,   routes.navigator, accounts,    countries,
                                   catalogue,    manager,     remote,   cascadeTracker,   appUtils,    signUp,
                                   emailSupport, chatSupport, websites, appInfo,          appSettings, permission,
                                   menu,         identity,    snackBars};
        vm = std::make_unique<VPNVMImpl>(std::make_shared<const navigation::VPNArgs>(VPNState::Idle,
                                                                                     servers::ServerOptionItem::optimal(
                                                                                         false),
                                                                                     std::nullopt, std::nullopt, true),
                                         context, std::move(c));
        scope->launch(snackBars->message().collect([this](const std::optional<SnackBarInfo>& m) {
            if (m) {
                shown.append(common::text::toString(m->text));
            }
        }));
        advance(1000); // the screen's observers start half a second after it opened
    }

    // The user connects; the profile store's connection comes up.
    void connectIkev2()
    {
        vm->sendAction(MainAction::MainClick{});
        for (int step = 0; step < 50 && profiles->starts() == 0; ++step) {
            advance(100);
        }
        ASSERT_EQ(profiles->starts(), 1) << "the IKEv2 connection was not started";
        profiles->setStatus(VPNStatus::connecting);
        profiles->setStatus(VPNStatus::connected);
        advance(100);
        ASSERT_TRUE(manager->state().value().isConnected()) << manager->state().value().toString().toStdString();
    }

    // The connection, up, goes to `before`; the store tells `notice`, then that it is down.
    void endsByItself(VPNStatus before, TunnelNotice notice, const char* words)
    {
        open();
        ASSERT_NO_FATAL_FAILURE(connectIkev2());
        profiles->setStatus(before);
        advance(100);
        profiles->tell(notice); // the helper's failure comes before the status
        profiles->setStatus(VPNStatus::disconnected);
        advance(100);
        EXPECT_EQ(shown, QStringList{QLatin1String(words)});
        EXPECT_TRUE(snackBars->message().value().has_value()) << "taken back as the tunnel went down";
        EXPECT_EQ(manager->state().value(), VPNState::Idle) << manager->state().value().toString().toStdString();
        advance(5000);
        const auto& bubble = vm->stateValue().bubble;
        const auto* message = bubble ? bubble->as<VPNUIState::Bubble::Message>() : nullptr;
        EXPECT_FALSE(message && message->text == textData(AppString::main_message_state_error))
            << "told as the general error";
        EXPECT_EQ(routes.shownPopUp(), "-");
    }

    std::shared_ptr<platform::vpnprofile::testing::FakeVPNProfileManager> profiles =
        std::make_shared<platform::vpnprofile::testing::FakeVPNProfileManager>();
    std::shared_ptr<ProtocolNoticeSnackBar> notice =
        std::make_shared<ProtocolNoticeSnackBar>([this] { return snackBars; }, [this] { return manager->state(); },
                                                 *scope);
    std::shared_ptr<common::vpn::DefaultAccelProtocolHandler> handler;
    std::shared_ptr<common::vpn::testing::FakeServersRepository> catalogue =
        std::make_shared<common::vpn::testing::FakeServersRepository>();
    std::shared_ptr<common::vpn::testing::ValueProperty<bool>> switchAllowed =
        std::make_shared<common::vpn::testing::ValueProperty<bool>>(false);
    std::shared_ptr<common::vpn::testing::FakeNetworkGate> gate =
        std::make_shared<common::vpn::testing::FakeNetworkGate>();
    std::shared_ptr<common::vpn::VPNLogger> logger =
        std::make_shared<common::vpn::VPNLogger>(store, userActions, analytics, *scope);
    std::shared_ptr<common::vpn::VPNConnectionManagerImpl> connection;
    std::shared_ptr<common::vpn::VPNManagerImpl> manager;
    std::shared_ptr<common::vpn::VPNConnectionTracker::Lazy> cascadeTracker =
        std::make_shared<common::vpn::VPNConnectionTracker::Lazy>([this] {
            return std::make_shared<common::vpn::VPNConnectionTracker>(store, *manager, analytics, catalogue, *scope);
        });
    QStringList shown;
};

// What the helper could not set for the IKEv2 connection that is up is told in the error snackbar,
// once a connection; the connection ending because the helper stopped (the store's connection to
// the helper is gone) brings up the helper's pop-up and takes the snackbar back.
TEST_F(VPNVMIkev2NoticesTest, AnIkev2ConnectionsNoticesReachTheScreen)
{
    open();
    ASSERT_NO_FATAL_FAILURE(connectIkev2());
    profiles->tell(TunnelNotice::NameServersNotSet);
    advance(100);
    profiles->tell(TunnelNotice::NameServersNotSet);
    advance(100);
    EXPECT_EQ(shown, QStringList{QStringLiteral("vpn_notice_name_servers_not_set")});
    ASSERT_TRUE(snackBars->message().value().has_value());
    EXPECT_EQ(snackBars->message().value()->type, SnackBarInfo::Error);
    EXPECT_EQ(routes.shownPopUp(), "-");

    profiles->setStatus(VPNStatus::invalid);
    profiles->tell(TunnelNotice::HelperStopped);
    advance(100);
    EXPECT_EQ(routes.shownPopUp(), "HelperStoppedArgs");
    EXPECT_FALSE(manager->state().value().isConnected());
    EXPECT_FALSE(snackBars->message().value().has_value()) << "the notice of the connection that ended stayed";
}

// An IKEv2 connection that ends by itself is told why in the error snackbar, which stays once the
// tunnel is down, and not as the general error: charon stopped under a connected tunnel; the server
// no longer answered while it was connecting again.
TEST_F(VPNVMIkev2NoticesTest, AnIkev2ConnectionWhoseCharonStoppedIsToldWhy)
{
    ASSERT_NO_FATAL_FAILURE(
        endsByItself(VPNStatus::connected, TunnelNotice::CharonStopped, "vpn_ended_charon_stopped"));
}

TEST_F(VPNVMIkev2NoticesTest, AnIkev2ConnectionWhoseServerNoLongerAnsweredIsToldWhy)
{
    ASSERT_NO_FATAL_FAILURE(
        endsByItself(VPNStatus::reasserting, TunnelNotice::ServerNotAnswering, "vpn_ended_server_not_answering"));
}

// One press of Connect while strongSwan's charon is stopped (the helper refuses every IKEv2 start for
// want of it), over ten IKEv2 servers: one start, one snackbar in the words of this computer's
// charon, the failed connect's error, and nothing more told while the user waits; once charon is
// back, the next connect goes through and tells nothing of the one before.
TEST_F(VPNVMIkev2NoticesTest, AConnectWhileCharonIsStoppedIsToldOnceAndTriesNoOtherServer)
{
    const common::servers::ServerModel first = catalogue->catalogue.first();
    for (int i = 1; i < common::vpn::VPNManagerImpl::kSessionServers; ++i) {
        common::servers::ServerModel other = first;
        other.id = QStringLiteral("ike-%1").arg(i);
        other.city = QStringLiteral("City %1").arg(i);
        catalogue->catalogue.append(other);
    }
    profiles->setStartError(platform::vpnprofile::VPNProfileError{
        3, QStringLiteral("strongSwan (charon) is not available at /var/run/charon.vici: Connection refused"),
        platform::vpnprofile::VPNProfileErrorCause::ikev2Unavailable});
    open();
    vm->sendAction(MainAction::MainClick{});
    advance(1000);
    EXPECT_EQ(profiles->starts(), 1) << "another server was tried";
    EXPECT_TRUE(manager->state().value().isError()) << manager->state().value().toString().toStdString();
    advance(95'000);
    EXPECT_EQ(profiles->starts(), 1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("vpn_connect_charon_unavailable")});
    EXPECT_EQ(manager->state().value(), VPNState::Idle);

    shown.clear();
    profiles->setStartError(std::nullopt);
    vm->sendAction(MainAction::MainClick{});
    advance(1000);
    ASSERT_EQ(profiles->starts(), 2);
    profiles->setStatus(VPNStatus::connecting);
    profiles->setStatus(VPNStatus::connected);
    advance(95'000);
    EXPECT_TRUE(manager->state().value().isConnected()) << manager->state().value().toString().toStdString();
    EXPECT_EQ(shown, QStringList());
}

// charon does not answer when the user disconnects (the helper took its routes out and says the
// connection is disconnecting): the screen shows the tunnel being disconnected for the VPN manager's
// wait, never "Connect", then says in charon's words that the tunnel is still up, with a Disconnect
// button again; it says Idle by itself once charon let go (the helper says disconnected).
TEST_F(VPNVMIkev2NoticesTest, ADisconnectCharonDoesNotAnswerIsToldInItsWordsUntilCharonLetsGo)
{
    const auto bubbleText = [this]() -> std::optional<common::text::TextData> {
        const auto& bubble = vm->stateValue().bubble;
        const auto* message = bubble ? bubble->as<VPNUIState::Bubble::Message>() : nullptr;
        return message ? std::optional(message->text) : std::nullopt;
    };
    const common::text::TextData waiting = textData(AppString::vpn_disconnect_waiting_for_charon);
    open();
    ASSERT_NO_FATAL_FAILURE(connectIkev2());
    advance(5000);
    const int stops = profiles->stops();
    vm->sendAction(MainAction::MainClick{});
    advance(100);
    ASSERT_EQ(profiles->stops(), stops + 1);
    profiles->setStatus(VPNStatus::disconnecting);
    for (qint64 passed = 100; passed < common::vpn::VPNManagerImpl::kDisconnectWaitMs - 100; passed += 100) {
        advance(100);
        ASSERT_EQ(vm->stateValue().state, VPNState::Connected) << "at " << passed;
        ASSERT_TRUE(vm->stateValue().disconnecting) << "at " << passed;
    }
    advance(200);
    EXPECT_EQ(manager->state().value(), VPNState::Connected);
    EXPECT_EQ(vm->stateValue().state, VPNState::Connected);
    EXPECT_FALSE(vm->stateValue().disconnecting);
    EXPECT_EQ(vm->stateValue().buttonText(), textData(AppString::button_status_connected));
    EXPECT_EQ(bubbleText(), waiting);
    EXPECT_TRUE(shown.isEmpty()) << "told in the bubble, not a snackbar";

    advance(30000);
    EXPECT_EQ(bubbleText(), waiting) << "it is still true";
    profiles->setStatus(VPNStatus::disconnected);
    advance(100);
    EXPECT_EQ(manager->state().value(), VPNState::Idle);
    EXPECT_EQ(vm->stateValue().state, VPNState::Idle);
    EXPECT_NE(bubbleText(), waiting);
    EXPECT_EQ(vm->stateValue().buttonText(), textData(AppString::button_status_disconnected));
}

} // namespace
} // namespace tanvex::app::ui::vpn
