// The module tree against the local fake service with a real tunnel: openvpn servers that check
// the service's accounts (its state file), the packet-tunnel helper in a network namespace, the
// program's VPN manager and OpenVPN handler as the registry builds them. The service changes the
// account's VPN password while the tunnel is up; at the server's next renegotiation the tunnel
// must come back by itself with the new password, after one fetch of the account. Needs root (the
// namespaces); skips otherwise.
#include "common/core/app/App.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/StartUpTaskManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"
#include "tests/support/tunnel_testbed/HelperAccel.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace tanvex::app::di {
namespace {

using namespace common;
using testbed::FakeService;
using testbed::RegistryTestbed;
using tanvex::testing::kRealTimeLimitMs;

constexpr int kSubnet = 219;
// The servers renegotiate the tunnel this often: soon after the change, as a day's renegotiation
// of the service's servers would come some time after it.
constexpr int kRenegotiationSeconds = 10;

// The highest sequence number of the service's records so far.
int lastSequence(const FakeService& service)
{
    const QJsonArray all = service.requests();
    return all.isEmpty() ? 0 : all.last().toObject().value(QStringLiteral("seq")).toInt();
}

// The service's records of `path` after `sequence`.
int requestsAfter(const FakeService& service, const QString& path, int sequence)
{
    int count = 0;
    for (const QJsonValue& r : service.requests(path)) {
        count += r.toObject().value(QStringLiteral("seq")).toInt() > sequence ? 1 : 0;
    }
    return count;
}

TEST(VpnSignInWiringTest, APasswordChangedAtTheServiceBringsTheTunnelBackAfterOneFetchOfTheAccount)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root: the tunnel helper and openvpn run in network namespaces";
    }
    QTemporaryDir state;
    ASSERT_TRUE(state.isValid());
    const QString accounts = state.filePath(QStringLiteral("accounts.json"));
    FakeService service(FakeService::Options{
        .servers = 6,
        .arguments = {QStringLiteral("--server-address"), QStringLiteral("10.%1.0.1").arg(kSubnet),
                      QStringLiteral("--state-file"), accounts}});
    ASSERT_TRUE(service.ready()) << "the fake service did not start";
    const QJsonObject vpn = service.description().value(QStringLiteral("openvpn")).toObject();
    tanvex::testing::TunnelTestbed bed(
        {.serverLetter = 'a',
         .clientLetter = 'b',
         .subnet = kSubnet,
         .helperPath = QStringLiteral(TANVEX_HELPER_PATH),
         .material = tanvex::testing::TunnelTestbed::ServerMaterial{vpn.value(QStringLiteral("ca_cert")).toString(),
                                                                    vpn.value(QStringLiteral("server_cert")).toString(),
                                                                    vpn.value(QStringLiteral("server_key")).toString(),
                                                                    vpn.value(QStringLiteral("tls_crypt_key")).toString()},
         .serverLines = QStringLiteral("reneg-sec %1\n").arg(kRenegotiationSeconds).toUtf8(),
         .accountsFile = accounts});
    ASSERT_NO_FATAL_FAILURE(bed.start());
    if (::testing::Test::IsSkipped()) {
        return;
    }
    auto helper = std::make_shared<tanvex::testing::HelperAccel>(bed.socketPath());
    RegistryTestbed program({.attach =
                                 [helper](common::di::Module& m) {
                                     m.single<accel::IOSAccelManager>(
                                         [helper] { return std::static_pointer_cast<accel::IOSAccelManager>(helper); });
                                 },
                             .service = &service});
    const auto startUp = program.get<utils::StartUpTaskManager>();
    startUp->executeImmediateTasks();
    coroutines::drive(startUp->execute(), kRealTimeLimitMs);
    const auto account = coroutines::drive(program.get<account::AccountRepository>()->account()->get());
    ASSERT_TRUE(account) << "the start registered no account";

    const auto manager = program.get<vpn::VPNManager>();
    QList<vpn::VPNState> states;
    common::app::applicationScope().launch([&states, flow = manager->state()]() -> coroutines::Task<void> {
        co_await flow.collect([&states](const vpn::VPNState& s) { states.append(s); });
    });
    manager->connect();
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return manager->state().value().isConnected(); },
                                               kRealTimeLimitMs))
        << "the first connect did not come up: " << manager->state().value().toString().toStdString();

    const int before = lastSequence(service);
    const std::size_t heard = helper->statuses.size();
    states.clear();
    const QJsonObject changed =
        QJsonDocument::fromJson(service.control("POST", QStringLiteral("/accounts/radius_password"),
                                                QJsonDocument(QJsonObject{{QStringLiteral("radius_login"),
                                                                           *account->radiusLogin}})
                                                    .toJson()))
            .object();
    const QString renewed = changed.value(QStringLiteral("password")).toString();
    ASSERT_FALSE(renewed.isEmpty());
    ASSERT_NE(renewed, account->radiusPassword.value_or(QString()));

    // The server's renegotiation refuses the old password and the tunnel ends; it comes back by
    // itself with the new one.
    const auto cameBack = [&] {
        bool down = false;
        for (std::size_t i = heard; i < helper->statuses.size(); ++i) {
            down = down || helper->statuses[i] == 1;
            if (down && helper->statuses[i] == 3) {
                return manager->state().value().isConnected();
            }
        }
        return false;
    };
    ASSERT_TRUE(coroutines::processEventsUntil(cameBack, kRealTimeLimitMs + kRenegotiationSeconds * 1000))
        << "the tunnel did not come back; the window says " << manager->state().value().toString().toStdString();
    EXPECT_EQ(requestsAfter(service, QStringLiteral("/rest/auth_v2/getUser"), before), 1);
    const auto now = coroutines::drive(program.get<account::AccountRepository>()->account()->get());
    ASSERT_TRUE(now);
    EXPECT_EQ(now->radiusPassword.value_or(QString()), renewed) << "the account holds the new password";
    for (const vpn::VPNState& s : states) {
        EXPECT_FALSE(s.isIdle() || s.isError()) << "the window showed " << s.toString().toStdString();
    }
    manager->disconnect(false);
    coroutines::processEventsUntil([&] { return manager->state().value().isIdle() && helper->currentState() == 1; },
                                   kRealTimeLimitMs);
}

} // namespace
} // namespace tanvex::app::di
