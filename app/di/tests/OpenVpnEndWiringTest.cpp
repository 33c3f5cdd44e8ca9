// The module tree against the local fake service with a real tunnel: an openvpn server of the
// service's material, the packet-tunnel helper in a network namespace, the program's VPN manager,
// OpenVPN handler and connect screen as the registry builds them. openvpn is killed under the tunnel
// that is up, the helper still running: the connect screen tells that the tunnel ended. Needs root
// (the namespaces); skips otherwise.
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/texts/AppTexts.h"
#include "app/ui/menu/viewmodels/MenuController.h"
#include "app/ui/vpn/viewmodels/VPNVM.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/StartUpTaskManager.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"
#include "tests/support/tunnel_testbed/HelperAccel.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace tanvex::app::di {
namespace {

using namespace common;
using tanvex::testing::kRealTimeLimitMs;
using testbed::FakeService;
using testbed::RegistryTestbed;

// Brings up a real OpenVPN tunnel, kills the openvpn process under it and expects the end to be
// told in the snackbar, with no pop-up shown. The order matters: the fake service comes first,
// because its description supplies the server's certificates and keys, then the tunnel test bed,
// then the program with an adapter on the bed's socket, then the connect screen, and only then the
// connect. The service and the test bed have to agree on this subnet number and on the accounts
// file, so both are given the same values.
constexpr int kSubnet = 217;

TEST(OpenVpnEndWiringTest, OpenvpnKilledUnderATunnelThatIsUpIsToldOnTheConnectScreen)
{
    // Checked before anything is created; GTEST_SKIP returns from the test body, so an ordinary
    // user's run starts no service and no namespace.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root: the tunnel helper and openvpn run in network namespaces";
    }
    // Declared ahead of the service and the test bed, which both get a path inside it: locals are
    // destroyed in reverse order, so the directory is removed only after those two are gone.
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QString accounts = state.filePath(QStringLiteral("accounts.json"));
    // With kSubnet at 217 the server address becomes 10.217.0.1. The state file named here is the
    // same path the test bed receives below as its accounts file.
    FakeService service(
        FakeService::Options{.servers = 6,
                             .arguments = {QStringLiteral("--server-address"), QStringLiteral("10.%1.0.1").arg(kSubnet),
                                           QStringLiteral("--state-file"), accounts}});
    ASSERT_TRUE(service.ready()) << "the fake service did not start";
    // QJsonValue conversions don't fail: a key that is absent would read as an empty object or an
    // empty string, so these names have to match the service's description exactly.
    const QJsonObject vpn = service.description().value(QStringLiteral("openvpn")).toObject();
    tanvex::testing::TunnelTestbed bed(
        {.serverLetter = 'j',
         .clientLetter = 'k',
         .subnet = kSubnet,
         .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
         .material =
             tanvex::testing::TunnelTestbed::ServerMaterial{vpn.value(QStringLiteral("ca_cert")).toString(),
                                                            vpn.value(QStringLiteral("server_cert")).toString(),
                                                            vpn.value(QStringLiteral("server_key")).toString(),
                                                            vpn.value(QStringLiteral("tls_crypt_key")).toString()},
         .accountsFile = accounts});
    ASSERT_NO_FATAL_FAILURE(bed.start());
    // A skip raised inside start() is not a fatal failure, so the assertion above lets it through;
    // without this return the test would go on with a test bed that did not start.
    if (::testing::Test::IsSkipped()) {
        return;
    }
    // The lambdas below capture this pointer by value, so the registry hands out this very adapter
    // as its single acceleration manager and shares its ownership with the test.
    auto helper = std::make_shared<tanvex::testing::HelperAccel>(bed.socketPath());
    RegistryTestbed program({.attach =
                                 [helper](common::di::Module& m) {
                                     m.single<accel::IOSAccelManager>(
                                         [helper] { return std::static_pointer_cast<accel::IOSAccelManager>(helper); });
                                     // The support desk's navigator is not wired yet.
                                     m.factory<support::SupportNavigator>(
                                         [] { return std::make_shared<navigation::testing::FakeSupportNavigator>(); });
                                 },
                             .service = &service});
    // Set before the start-up tasks run, so that nothing they do can see the extensions as
    // unreachable first.
    program.edge().extensions->reachable = true; // the helper answers
    const auto startUp = program.get<utils::StartUpTaskManager>();
    startUp->executeImmediateTasks();
    // Driven to completion before the screen is made and the connect is asked for, so both meet a
    // program that has finished starting up.
    coroutines::drive(startUp->execute(), kRealTimeLimitMs);

    navigation::testing::RouteHarness routes(
        {std::make_shared<const navigation::VPNArgs>(ui::servers::ServerOptionItem::optimal(false))});
    common::di::Parameters p;
    p.add<component::ComponentContext>(component::childContext(*routes.root, QStringLiteral("vpn")));
    p.add<navigation::VPNArgs>(std::make_shared<navigation::VPNArgs>(vpn::VPNState::Idle,
                                                                     ui::servers::ServerOptionItem::optimal(false),
                                                                     std::nullopt, std::nullopt, true));
    p.add<navigation::TanvexNavigator>(routes.navigator);
    // The screen's request has to carry this lazy provider, but the test needs no menu, so the
    // provider yields null when it is called.
    p.add<ui::menu::MenuController::Lazy>(std::make_shared<ui::menu::MenuController::Lazy>(
        []() -> std::shared_ptr<ui::menu::MenuController> { return nullptr; }));
    // Not used again after the null check, yet it must stay in scope: this pointer keeps the
    // connect screen alive while the tunnel ends, and the screen is what tells the user.
    const auto screen = program.registry().get<ui::vpn::VPNVM>(p);
    ASSERT_NE(screen, nullptr);
    const auto snackBars = program.get<presentation::SnackBarManager>();

    const auto manager = program.get<vpn::VPNManager>();
    manager->connect();
    ASSERT_TRUE(
        coroutines::processEventsUntil([&] { return manager->state().value().isConnected(); }, kRealTimeLimitMs))
        << "the connect did not come up: " << manager->state().value().toString().toStdString();
    // An empty snackbar at this point shows that the message awaited below was not already there
    // from the start-up or the connect.
    EXPECT_FALSE(snackBars->message().value().has_value());

    const QList<pid_t> openvpn = bed.clientOpenvpnProcesses();
    // Exactly one process is required: it makes front() valid, and it means that the kill leaves
    // no second openvpn running on the client side.
    ASSERT_EQ(openvpn.size(), 1);
    // SIGKILL cannot be caught, so openvpn gets no chance to shut down in order or to report its
    // end. Only this process is signalled; the helper is left running.
    ASSERT_EQ(::kill(openvpn.front(), SIGKILL), 0);
    const presentation::SnackBarInfo ended =
        presentation::SnackBarInfo::error(textData(AppString::vpn_notice_tunnel_ended));
    // While no message is there, the comparison is simply false and the wait goes on; some other
    // message doesn't end it either, only this exact text as an error.
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return snackBars->message().value() == ended; }, kRealTimeLimitMs))
        << "the screen did not tell the tunnel's end";
    EXPECT_FALSE(manager->state().value().isConnected());
    EXPECT_EQ(routes.shownPopUp(), QStringLiteral("-")) << "the helper runs: its pop-up is not the one to show";
}

} // namespace
} // namespace tanvex::app::di
