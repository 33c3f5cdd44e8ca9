// The IKEv2 handler on real programs: a strongSwan responder in one network namespace; in the
// other the client-side charon and the packet-tunnel helper, which the handler drives through the
// system VPN profile store, with the password in the keychain. Needs root; skips otherwise. Every
// wait is event-driven under one bound; the attempt runs under the connect cascade's limit.

#include "common/core/accel/KeychainUtils.h"
#include "common/core/coroutines/Delay.h"
#include "common/features/vpn/handlers/DefaultAccelProtocolHandler.h"
#include "common/features/vpn/manager/VPNManagerImpl.h"
#include "common/features/vpn/testing/VpnFakes.h"
#include "platform/keychain/Keychain.h"
#include "platform/vpnprofile/VPNProfileManagerImpl.h"
#include "tests/support/tunnel_testbed/Ikev2Testbed.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace tanvex::common::vpn {
namespace {

using coroutines::Task;

constexpr const char* kUser = "alice";
constexpr const char* kPassword = "ike s3cret \"pass\\word";

// The keychain side of the profile store: the secret behind a reference that KeychainUtils made.
class KeychainReader final : public platform::vpnprofile::KeychainPasswordSource {
public:
    KeychainReader(std::shared_ptr<platform::Keychain> keychain, coroutines::CoroutineScope scope)
        : m_keychain(std::move(keychain)), m_scope(std::move(scope))
    {
    }
    void readPassword(const QByteArray& reference, std::function<void(Result<QByteArray>)> done) override
    {
        const auto item = accel::KeychainUtils::resolveRef(reference);
        if (!item) {
            done(failure(ErrorKind::InvalidArgument, QStringLiteral("not a keychain reference")));
            return;
        }
        m_scope.launch([keychain = m_keychain, item = *item, done = std::move(done)]() -> Task<void> {
            const auto secret = co_await keychain->read(item.first, item.second);
            if (!secret) {
                done(std::unexpected(secret.error()));
            } else if (!*secret) {
                done(failure(ErrorKind::NotFound, QStringLiteral("no such keychain item")));
            } else {
                done(**secret);
            }
        });
    }

private:
    std::shared_ptr<platform::Keychain> m_keychain;
    coroutines::CoroutineScope m_scope;
};

class DefaultAccelEndToEnd : public ::testing::Test {
protected:
    explicit DefaultAccelEndToEnd(bool otherAuthority = false)
        : bed{{.serverLetter = 'f',
               .clientLetter = 'g',
               .subnet = 241,
               .user = kUser,
               .password = kPassword,
               .otherAuthority = otherAuthority,
               .helperPath = QStringLiteral(TANVEX_HELPER_PATH)}}
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(bed.start());
        if (IsSkipped()) {
            return;
        }
        profiles =
            std::make_shared<platform::vpnprofile::VPNProfileManagerImpl>(bed.socketPath(),
                                                                          std::make_shared<KeychainReader>(keychain,
                                                                                                           *scope));
        handler = std::make_shared<DefaultAccelProtocolHandler>(nullptr, nullptr, profiles, keychainUtils,
                                                                QStringLiteral("Tanvex"), *scope,
                                                                [this]() -> Task<std::optional<RadiusCredentials>> {
                                                                    return read(credentials);
                                                                });
        scope->launch(
            [this]() -> Task<void> { co_await handler->state().collect([this](VPNState s) { states.push_back(s); }); });
    }

    void TearDown() override
    {
        scope->cancel();
        handler.reset();
        profiles.reset();
        bed.stop();
    }

    static Task<std::optional<RadiusCredentials>> read(RadiusCredentials c) { co_return c; }

    ServerModel server(const QString& address, const QString& name) const
    {
        ServerModel s = testing::server(QStringLiteral("ike"), QStringLiteral("X"), ServerType::IKEV2);
        s.ip = address;
        s.config = QStringLiteral("{\"server\": \"%1\"}").arg(name);
        return s;
    }

    // One connect attempt under the cascade's limit: its result, or none when the limit ended it.
    // Also how long it took.
    std::optional<Result<void>> attempt(const ServerModel& s)
    {
        auto outcome = std::make_shared<std::optional<std::optional<Result<void>>>>();
        QElapsedTimer timer;
        timer.start();
        scope->launch([this, s, outcome]() -> Task<void> {
            *outcome = co_await coroutines::withTimeout(VPNManagerImpl::kAttemptMs, handler->connect(s));
        });
        const bool ended = tanvex::testing::waitUntil([&] { return outcome->has_value(); }) &&
                           timer.elapsed() <= VPNManagerImpl::kAttemptMs + 5000;
        elapsedMs = timer.elapsed();
        EXPECT_TRUE(ended) << "the attempt outlived its limit\n" << bed.logs();
        return ended ? **outcome : std::nullopt;
    }

    // The handler shows Idle as soon as the helper starts taking the connection down (it reports
    // "disconnecting"); charon has let go of everything only when the helper reports the profile
    // disconnected, which can be much later when the responder answers slowly (a loaded machine).
    bool becomesIdle()
    {
        using platform::tunnel::VPNStatus;
        return tanvex::testing::waitUntil([this] {
            const VPNStatus helper = profiles->status();
            return handler->state().value().isIdle() &&
                   (helper == VPNStatus::disconnected || helper == VPNStatus::invalid);
        });
    }

    [[nodiscard]] bool everConnected() const
    {
        return std::any_of(states.begin(), states.end(), [](const VPNState& s) { return s.isConnected(); });
    }

    // Whether the client-side charon holds the authority of the helper's bundle.
    bool charonHoldsOurAuthority()
    {
        const auto certs = bed.clientSwanctl({"--list-certs"});
        EXPECT_EQ(certs.code, 0) << certs.output.toStdString();
        return certs.output.contains(tanvex::testing::Ikev2Testbed::authoritySubject());
    }

    // Nothing of the connection is left in charon, nor the secret in a file or a log.
    void expectNothingLeft()
    {
        EXPECT_EQ(bed.clientLeftovers(), QStringList()) << bed.logs();
        EXPECT_FALSE(charonHoldsOurAuthority()) << "the helper's authorities were unloaded with the connection";
        EXPECT_EQ(bed.clientFilesHolding(QByteArray(kPassword)), QStringList());
        EXPECT_EQ(bed.clientFilesHolding(credentials.password.toUtf8()), QStringList());
        EXPECT_TRUE(virtualAddressGoes());
    }

    // charon takes the virtual address off the interface after it has let go of the connection
    // (and the helper has reported it disconnected): only the interface tells when. Looked at a
    // moment apart, under the one bound of the tunnel tests.
    bool virtualAddressGoes()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (bed.hasVirtualAddress()) {
            if (elapsed.elapsed() > tanvex::testing::kRealTimeLimitMs) {
                return false;
            }
            QTimer pause;
            pause.setSingleShot(true);
            pause.start(50);
            tanvex::testing::waitUntil([&] { return !pause.isActive(); });
        }
        return true;
    }

    testing::IdentityInstalled identity;
    tanvex::testing::Ikev2Testbed bed;
    coroutines::OwnedScope scope;
    std::shared_ptr<platform::InMemoryKeychain> keychain = std::make_shared<platform::InMemoryKeychain>();
    std::shared_ptr<accel::KeychainUtils> keychainUtils =
        std::make_shared<accel::KeychainUtils>(keychain, QStringLiteral("com.corvane.pyrelle"));
    std::shared_ptr<platform::vpnprofile::VPNProfileManagerImpl> profiles;
    std::shared_ptr<DefaultAccelProtocolHandler> handler;
    RadiusCredentials credentials{QLatin1String(kUser), QLatin1String(kPassword)};
    std::vector<VPNState> states;
    qint64 elapsedMs = 0;
};

TEST_F(DefaultAccelEndToEnd, ConnectsPingsAcrossAndDisconnectsLeavingNothingInCharonTwiceOver)
{
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        const auto result = attempt(server(bed.responderAddress(), bed.serverName()));
        ASSERT_TRUE(result.has_value()) << "timed out\n" << bed.logs();
        ASSERT_TRUE(*result) << result->error().message.toStdString() << "\n" << bed.logs();
        EXPECT_EQ(handler->state().value(), VPNState::Connected);
        EXPECT_TRUE(bed.hasVirtualAddress());
        EXPECT_TRUE(bed.pingsAcross()) << "no ping across the tunnel\n" << bed.logs();
        EXPECT_TRUE(bed.clientLeftovers().contains(QStringLiteral("shared secret: tanvex-ikev2")))
            << "while connected charon holds the secret: " << bed.clientLeftovers().join('\n').toStdString();
        EXPECT_TRUE(charonHoldsOurAuthority()) << "and the authority the connection is bound to";

        handler->disconnect();
        ASSERT_TRUE(becomesIdle()) << bed.logs();
        expectNothingLeft();
        EXPECT_FALSE(bed.pingsAcross());
    }
}

TEST_F(DefaultAccelEndToEnd, AWrongPasswordFailsTheAttemptOnAuthenticationNotOnTheLimit)
{
    credentials.password = QStringLiteral("not the password");
    const auto result = attempt(server(bed.responderAddress(), bed.serverName()));
    ASSERT_TRUE(result.has_value()) << "the refusal must end the attempt before its limit\n" << bed.logs();
    ASSERT_FALSE(*result);
    EXPECT_EQ(vpnErrorType(result->error()), VPNErrorType::FailedConnection);
    EXPECT_TRUE(bed.charonLogged("responder", "EAP-MS-CHAPv2 verification failed")) << bed.logs();
    EXPECT_TRUE(bed.charonLogged("client", "EAP_MSCHAPV2 method failed")) << bed.logs();
    ASSERT_TRUE(becomesIdle());
    EXPECT_FALSE(everConnected());
    expectNothingLeft();
}

TEST_F(DefaultAccelEndToEnd, AnUnreachableResponderEndsAtTheAttemptLimitAndIsStopped)
{
    const auto result = attempt(server(bed.unreachableAddress(), bed.serverName()));
    EXPECT_FALSE(result.has_value()) << "nobody answers: the limit ends the attempt";
    EXPECT_GE(elapsedMs, VPNManagerImpl::kAttemptMs - 100);
    EXPECT_LT(elapsedMs, VPNManagerImpl::kAttemptMs + 3000);
    ASSERT_TRUE(becomesIdle()) << bed.logs();
    EXPECT_FALSE(everConnected());
    expectNothingLeft();
}

TEST_F(DefaultAccelEndToEnd, AResponderWhoseCertificateDoesNotMatchTheServerNameIsRefused)
{
    const auto result = attempt(server(bed.responderAddress(), QStringLiteral("elsewhere.tanvex.test")));
    ASSERT_TRUE(result.has_value()) << "the refusal must end the attempt before its limit\n" << bed.logs();
    ASSERT_FALSE(*result);
    EXPECT_EQ(vpnErrorType(result->error()), VPNErrorType::FailedConnection);
    EXPECT_TRUE(bed.charonLogged("client", "no trusted ECDSA public key found for 'elsewhere.tanvex.test'"))
        << bed.logs();
    ASSERT_TRUE(becomesIdle());
    EXPECT_FALSE(everConnected());
    expectNothingLeft();
}

TEST_F(DefaultAccelEndToEnd, AServerIdentityThatNamesNoServerIsRefusedBeforeCharonIsAsked)
{
    // The responder shows a certificate of the trusted CA and answers to any name: each of these
    // identities would have let it pass.
    for (const char* identity : {"", "%any", "*.tanvex.test"}) {
        SCOPED_TRACE(identity);
        const auto result = attempt(server(bed.responderAddress(), QString::fromLatin1(identity)));
        ASSERT_TRUE(result.has_value()) << bed.logs();
        ASSERT_FALSE(*result);
        EXPECT_EQ(vpnErrorType(result->error()), VPNErrorType::IncompleteConfig);
        EXPECT_FALSE(everConnected());
        expectNothingLeft();
        EXPECT_FALSE(bed.charonLogged("client", "initiating IKE_SA")) << bed.logs();
    }
}

// The helper's routes in the client's namespace, in any table, of both families.
QStringList helperRoutes(const tanvex::testing::Ikev2Testbed& bed)
{
    QStringList out;
    for (const char* family : {"-4", "-6"}) {
        out += tanvex::testing::run(QStringLiteral("ip"), {"-n", bed.clientNamespace(), family, "route", "show",
                                                           "table", "all", "proto", "167"})
                   .output.split(u'\n', Qt::SkipEmptyParts);
    }
    return out;
}

// charon is stopped (as a hung one is) under the tunnel, and the user disconnects: within seconds
// the helper's routes go and it lets go of charon whatever charon does, and the handler shows the
// tunnel as it then is: down (Idle). What charon holds of the connection goes once it goes on.
TEST_F(DefaultAccelEndToEnd, ADisconnectWhileCharonIsStoppedShowsTheTunnelAsItIs)
{
    const auto result = attempt(server(bed.responderAddress(), bed.serverName()));
    ASSERT_TRUE(result && *result) << bed.logs();
    ASSERT_FALSE(helperRoutes(bed).isEmpty()) << "the hold";
    bed.pauseClientCharon(true);
    QElapsedTimer elapsed;
    elapsed.start();
    handler->disconnect();
    ASSERT_TRUE(tanvex::testing::soon([&] { return helperRoutes(bed).isEmpty(); }))
        << helperRoutes(bed).join(u'\n').toStdString() << "\n"
        << bed.logs();
    EXPECT_LT(elapsed.elapsed(), 5000) << "the helper's routes outlived their bound";
    ASSERT_TRUE(becomesIdle()) << bed.logs();
    EXPECT_LT(elapsed.elapsed(), 10000) << "shown as up after the helper let go of charon";
    EXPECT_EQ(profiles->status(), platform::tunnel::VPNStatus::disconnected);

    bed.pauseClientCharon(false);
    EXPECT_TRUE(tanvex::testing::soon([&] { return bed.clientLeftovers().isEmpty() && !charonHoldsOurAuthority(); }))
        << bed.logs();
    expectNothingLeft();
}

// charon is killed under the tunnel: the handler tells why (charon stopped) and ends Idle, not as
// a failed connect.
TEST_F(DefaultAccelEndToEnd, ACharonKilledUnderTheTunnelIsToldWhy)
{
    std::vector<TunnelNotice> heard;
    scope->launch([this, &heard]() -> Task<void> {
        co_await handler->notices().collect([&](TunnelNotice n) { heard.push_back(n); });
    });
    const auto result = attempt(server(bed.responderAddress(), bed.serverName()));
    ASSERT_TRUE(result && *result) << bed.logs();
    bed.killClientCharon();
    ASSERT_TRUE(becomesIdle()) << bed.logs();
    EXPECT_EQ(heard, std::vector{TunnelNotice::CharonStopped});
    EXPECT_TRUE(std::none_of(states.begin(), states.end(), [](const VPNState& s) { return s.isError(); }));
    EXPECT_TRUE(tanvex::testing::soon([&] { return helperRoutes(bed).isEmpty(); }))
        << helperRoutes(bed).join(u'\n').toStdString();
}

// The same bed, but the responder's certificate is from a CA that charon trusts for some other
// connection and the helper's bundle does not hold.
class DefaultAccelEndToEndOtherAuthority : public DefaultAccelEndToEnd {
protected:
    DefaultAccelEndToEndOtherAuthority() : DefaultAccelEndToEnd(true) {}
};

TEST_F(DefaultAccelEndToEndOtherAuthority, AResponderWhoseCertificateIsFromAnotherAuthorityIsRefused)
{
    const auto result = attempt(server(bed.responderAddress(), bed.serverName()));
    ASSERT_TRUE(result.has_value()) << "the refusal must end the attempt before its limit\n" << bed.logs();
    ASSERT_FALSE(*result) << "the certificate chains to a CA charon trusts, but not to one of ours\n" << bed.logs();
    EXPECT_EQ(vpnErrorType(result->error()), VPNErrorType::FailedConnection);
    EXPECT_TRUE(bed.charonLogged("client", "constraint check failed: peer not authenticated by CA")) << bed.logs();
    ASSERT_TRUE(becomesIdle());
    EXPECT_FALSE(everConnected());
    expectNothingLeft();
}

} // namespace
} // namespace tanvex::common::vpn
