#include "platform/vpnprofile/VPNProfileManagerImpl.h"
#include "platform/vpnprofile/tests/FakeVPNProfileManager.h"

#include "common/core/coroutines/Clock.h"
#include "platform/tunnel/HelperClient.h"
#include "platform/tunnel/TunnelMessageCodec.h"
#include "platform/tunnel/tests/FakeHelper.h"

#include "tests/support/LoggedMessages.h"
#include "tests/support/tunnel_testbed/TunnelTestbed.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tanvex::platform::vpnprofile {
namespace {

namespace ipc = tunnel::ipc;
using tunnel::TunnelNotice;
using tunnel::testing::FakeHelper;

template <class P>
bool eventually(P done)
{
    return tanvex::testing::waitUntil(done);
}

bool toJsonHas(const ipc::ProfileSaveRequest& request, const char* text)
{
    return ipc::encodeMessage(ipc::ClientEnvelope{1, request}).contains(text);
}

VPNProfile ikev2Profile()
{
    VPNProfile p;
    p.enabled = true;
    p.onDemandRules = {OnDemandRuleConnect{}};
    p.localizedDescription = QStringLiteral("Tanvex");
    p.protocolConfiguration =
        VPNProtocolConfiguration{VPNProtocolIKEv2{QStringLiteral("192.0.2.7"), QStringLiteral("vpn.example"),
                                                  QStringLiteral("alice"), QByteArray("ref-1"), 0, false, true, false}};
    return p;
}

ipc::TunnelError helperError(VPNProfileErrorCode code, const char* text)
{
    return ipc::TunnelError{ipc::kProfileErrorDomain, static_cast<std::int64_t>(code), text, std::nullopt};
}

class VPNProfileManagerImplTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("helper.sock"));
    std::unique_ptr<FakeHelper> helper = std::make_unique<FakeHelper>(path);
    std::shared_ptr<testing::FakeKeychainPasswordSource> keychain =
        std::make_shared<testing::FakeKeychainPasswordSource>();
    // What the notice observer heard.
    std::vector<TunnelNotice> notices;
    std::unique_ptr<VPNProfileManagerImpl> manager;

    void SetUp() override
    {
        ASSERT_TRUE(helper->isListening());
        helper->setProfileStatus(1);
        manager = std::make_unique<VPNProfileManagerImpl>(path, keychain);
        manager->addNoticeObserver([this](TunnelNotice n) { notices.push_back(n); });
    }

    // Starts the profile; the helper's statuses follow as the test pushes them.
    void start()
    {
        keychain->secrets["ref-1"] = "eap-secret";
        manager->profile() = ikev2Profile();
        EXPECT_FALSE(await(&VPNProfileManager::startVPNTunnel).has_value());
    }
    // The helper tells the profile's statuses, in order.
    void pushStatuses(const std::vector<std::int64_t>& statuses)
    {
        for (const std::int64_t s : statuses) {
            helper->push(ipc::ProfileStatusEvent{s});
        }
        ASSERT_TRUE(eventually([&] { return manager->status() == tunnel::vpnStatusFromRaw(statuses.back()); }));
    }
    // Returns once what the helper pushed so far has been read (a request's answer comes after it).
    void roundTrip() { EXPECT_FALSE(await(&VPNProfileManager::loadFromPreferences).has_value()); }

    std::optional<VPNProfileError> await(void (VPNProfileManager::*op)(VPNProfileManager::Completion))
    {
        std::optional<std::optional<VPNProfileError>> result;
        (manager.get()->*op)([&](std::optional<VPNProfileError> e) { result = e; });
        EXPECT_TRUE(eventually([&] { return result.has_value(); }));
        return result.value_or(std::nullopt);
    }

    template <class M>
    std::vector<M> sent() const
    {
        std::vector<M> out;
        for (const auto& m : helper->received()) {
            if (const auto* x = std::get_if<M>(&m)) {
                out.push_back(*x);
            }
        }
        return out;
    }
};

TEST_F(VPNProfileManagerImplTest, SaveStoresTheProfileWithAReferenceNotTheSecret)
{
    keychain->secrets["ref-1"] = "eap-secret";
    manager->profile() = ikev2Profile();
    EXPECT_FALSE(await(&VPNProfileManager::saveToPreferences).has_value());
    const auto saves = sent<ipc::ProfileSaveRequest>();
    ASSERT_EQ(saves.size(), 1U);
    const auto& rec = saves[0].profile;
    EXPECT_TRUE(rec.enabled);
    EXPECT_EQ(rec.onDemandConnectRules, 1);
    ASSERT_TRUE(rec.ikev2.has_value());
    EXPECT_EQ(rec.ikev2->serverAddress, "192.0.2.7");
    EXPECT_EQ(rec.ikev2->remoteIdentifier, "vpn.example");
    EXPECT_EQ(QByteArray::fromBase64(rec.ikev2->passwordReference.toLatin1()), "ref-1")
        << "a reference, never the secret";
    EXPECT_FALSE(toJsonHas(saves[0], "eap-secret"));
    EXPECT_TRUE(rec.ikev2->useExtendedAuthentication);
}

TEST_F(VPNProfileManagerImplTest, TheHelpersErrorCodesReachTheCaller)
{
    struct Case {
        const char* op;
        VPNProfileErrorCode code;
    };
    for (const auto& c : {Case{"profileSave", VPNProfileErrorCode::configurationInvalid},
                          Case{"profileSave", VPNProfileErrorCode::configurationReadWriteFailed},
                          Case{"profileRemove", VPNProfileErrorCode::configurationReadWriteFailed},
                          Case{"profileStart", VPNProfileErrorCode::connectionFailed}}) {
        helper->setAnswer(QLatin1String(c.op), [c](const ipc::ClientMessage&) -> ipc::HelperMessage {
            return ipc::Reply{false, helperError(c.code, "refused")};
        });
        auto op = QLatin1String(c.op) == QLatin1String("profileSave")     ? &VPNProfileManager::saveToPreferences
                  : QLatin1String(c.op) == QLatin1String("profileRemove") ? &VPNProfileManager::removeFromPreferences
                                                                          : &VPNProfileManager::startVPNTunnel;
        const auto error = await(op);
        ASSERT_TRUE(error.has_value()) << c.op;
        EXPECT_EQ(error->code, static_cast<std::int64_t>(c.code)) << c.op;
        EXPECT_FALSE(helperUnreachable(*error)) << c.op << ": the helper answered";
    }
}

TEST_F(VPNProfileManagerImplTest, WhyTheHelperRefusedAStartIsInTheProgramsLog)
{
    keychain->secrets["ref-1"] = "eap-secret";
    manager->profile() = ikev2Profile();
    helper->setAnswer(QStringLiteral("profileStart"), [](const ipc::ClientMessage&) -> ipc::HelperMessage {
        return ipc::Reply{false, helperError(VPNProfileErrorCode::connectionFailed,
                                             "strongSwan (charon) is not available: there is no VICI socket at /x")};
    });
    const tests::LoggedMessages log;

    const auto error = await(&VPNProfileManager::startVPNTunnel);

    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(log.containing(QStringLiteral("there is no VICI socket at /x")).size(), 1)
        << log.all().join(u'\n').toStdString();
}

// The helper's refusal for want of IKEv2 is known by its cause's code; its words alone (the
// helper's own, or any that read alike) are not.
TEST_F(VPNProfileManagerImplTest, ARefusalForWantOfIkev2IsKnownByItsCode)
{
    keychain->secrets["ref-1"] = "eap-secret";
    manager->profile() = ikev2Profile();
    const struct {
        const char* name;
        std::optional<ipc::TunnelErrorCause> cause;
        bool lacksIkev2;
    } cases[] = {
        {"its cause", ipc::TunnelErrorCause{ipc::kProfileCauseDomain, 1, "strongSwan (charon) is not available"}, true},
        {"the words alone", std::nullopt, false},
        {"another domain's code", ipc::TunnelErrorCause{QStringLiteral("openvpn"), 1, "x"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        helper->setAnswer(QStringLiteral("profileStart"), [&c](const ipc::ClientMessage&) -> ipc::HelperMessage {
            ipc::TunnelError error =
                helperError(VPNProfileErrorCode::connectionFailed, "strongSwan (charon) is not available at /x");
            error.underlying = c.cause;
            return ipc::Reply{false, error};
        });
        const auto error = await(&VPNProfileManager::startVPNTunnel);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(lacksIkev2(*error), c.lacksIkev2);
    }
}

TEST_F(VPNProfileManagerImplTest, LoadReplacesTheInMemoryProfile)
{
    auto stored = ikev2Profile();
    helper->setAnswer(QStringLiteral("profileLoad"), [](const ipc::ClientMessage&) -> ipc::HelperMessage {
        ipc::VpnProfileRecord r;
        r.enabled = true;
        r.hasProtocol = true;
        r.onDemandConnectRules = 1;
        r.localizedDescription = QStringLiteral("Tanvex");
        r.ikev2 = ipc::Ikev2ProtocolRecord{"192.0.2.7", "vpn.example",
                                           "alice",     QString::fromLatin1(QByteArray("ref-1").toBase64()),
                                           0,           false,
                                           true,        false};
        return ipc::ProfileReply{r, std::nullopt};
    });
    EXPECT_FALSE(await(&VPNProfileManager::loadFromPreferences).has_value());
    EXPECT_EQ(manager->profile(), stored);

    helper->setAnswer(QStringLiteral("profileLoad"),
                      [](const ipc::ClientMessage&) -> ipc::HelperMessage { return ipc::ProfileReply{}; });
    EXPECT_FALSE(await(&VPNProfileManager::loadFromPreferences).has_value());
    EXPECT_EQ(manager->profile(), VPNProfile{}) << "nothing stored: the defaults";
}

TEST_F(VPNProfileManagerImplTest, StartHandsTheKeychainSecretToTheHelper)
{
    keychain->secrets["ref-1"] = "eap-secret";
    manager->profile() = ikev2Profile();
    EXPECT_FALSE(await(&VPNProfileManager::startVPNTunnel).has_value());
    const auto starts = sent<ipc::ProfileStartRequest>();
    ASSERT_EQ(starts.size(), 1U);
    EXPECT_EQ(starts[0].secret, "eap-secret");
}

TEST_F(VPNProfileManagerImplTest, AMissingSecretFailsTheStartWithoutAskingTheHelper)
{
    manager->profile() = ikev2Profile();
    const auto error = await(&VPNProfileManager::startVPNTunnel);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code, static_cast<std::int64_t>(VPNProfileErrorCode::connectionFailed));
    EXPECT_TRUE(error->localizedDescription.contains(QLatin1String("keychain")));
    EXPECT_TRUE(sent<ipc::ProfileStartRequest>().empty());
}

TEST_F(VPNProfileManagerImplTest, StatusFollowsTheHelperAndTellsTheObservers)
{
    int calls = 0;
    manager->addStatusObserver([&] { ++calls; });
    ASSERT_TRUE(eventually([&] { return manager->status() == VPNStatus::disconnected; }));
    helper->push(ipc::ProfileStatusEvent{2});
    helper->push(ipc::StatusEvent{3}); // the OpenVPN tunnel's status is not the profile's
    helper->push(ipc::ProfileStatusEvent{3});
    ASSERT_TRUE(eventually([&] { return manager->status() == VPNStatus::connected; }));
    EXPECT_EQ(calls, 3);
    helper->dropClients();
    ASSERT_TRUE(eventually([&] { return manager->status() == VPNStatus::invalid; }));
}

// What the helper could not set for the connection that is up or on its way reaches the notice
// observers as the notice its id names, in the order told; an id of a newer helper's goes to the
// log. One that comes while the profile has no connection up is the OpenVPN tunnel's: nobody here
// hears it. The connection goes on.
TEST_F(VPNProfileManagerImplTest, TheConnectionsNoticesReachTheObserversAndOthersDoNot)
{
    ASSERT_TRUE(eventually([&] { return manager->status() == VPNStatus::disconnected; }));
    const tests::LoggedMessages log;
    helper->push(ipc::NoticeEvent{QString::fromLatin1(ipc::kNoticeNameServersNotSet)});
    roundTrip();
    EXPECT_TRUE(notices.empty()) << "the OpenVPN tunnel's notice";

    start();
    pushStatuses({2});
    for (const char* id : {ipc::kNoticeIpv6NotBlocked, "mtuTooSmall"}) {
        helper->push(ipc::NoticeEvent{QString::fromLatin1(id)});
    }
    pushStatuses({3});
    helper->push(ipc::NoticeEvent{QString::fromLatin1(ipc::kNoticeNameServersNotSet)});
    ASSERT_TRUE(eventually([&] { return notices.size() == 2; }));
    EXPECT_EQ(notices, (std::vector{TunnelNotice::Ipv6NotBlocked, TunnelNotice::NameServersNotSet}));
    EXPECT_EQ(log.containing(QStringLiteral("mtuTooSmall")).size(), 1) << log.all().join(u'\n').toStdString();
    EXPECT_EQ(manager->status(), VPNStatus::connected);
}

struct HelperEndCase {
    const char* name;
    // The profile's statuses after its start; none: it is not started.
    std::vector<std::int64_t> statuses;
    // What happens before the helper's connection ends.
    enum class Before { Nothing, StopNotCarriedOut, StopCarriedOut, HelperSaysItStops } before;
    bool told;
};

void PrintTo(const HelperEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProfileHelperEndTest : public VPNProfileManagerImplTest, public ::testing::WithParamInterface<HelperEndCase> {};

// The connection to the helper ends (the helper was killed, or its socket closed) while the IKEv2
// connection is up or on its way up: the notice observers hear once that it ended because the
// helper stopped, also when the helper said so first as it shut down. Not after a stop that was
// asked for (carried out or not yet), nor without a connection (the helper's stop is then the
// OpenVPN tunnel's, or nobody's).
TEST_P(ProfileHelperEndTest, AConnectionThatEndsWithTheHelpersConnectionIsToldOnce)
{
    const HelperEndCase& c = GetParam();
    ASSERT_TRUE(eventually([&] { return manager->status() == VPNStatus::disconnected; }));
    if (!c.statuses.empty()) {
        start();
        ASSERT_NO_FATAL_FAILURE(pushStatuses(c.statuses));
    }
    using Before = HelperEndCase::Before;
    if (c.before == Before::StopNotCarriedOut || c.before == Before::StopCarriedOut) {
        manager->stopVPNTunnel();
        ASSERT_TRUE(eventually([&] { return !sent<ipc::ProfileStopRequest>().empty(); }));
        if (c.before == Before::StopCarriedOut) {
            ASSERT_NO_FATAL_FAILURE(pushStatuses({5, 1}));
        }
    } else if (c.before == Before::HelperSaysItStops) {
        helper->push(ipc::FailureEvent{ipc::TunnelError{ipc::kTunnelErrorDomain,
                                                        static_cast<std::int64_t>(ipc::TunnelErrorCode::HelperStopping),
                                                        "the packet-tunnel helper shuts down", std::nullopt}});
        roundTrip();
        // Told at once; its connection ends before the connection's end was told (it was killed).
        EXPECT_EQ(notices.size(), c.told ? 1U : 0U);
    }
    roundTrip();
    helper->dropClients();
    ASSERT_TRUE(eventually([&] { return manager->status() == VPNStatus::invalid; }));
    EXPECT_EQ(notices, c.told ? std::vector{TunnelNotice::HelperStopped} : std::vector<TunnelNotice>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileHelperEndTest,
    ::testing::Values(
        HelperEndCase{"WhileConnected", {2, 3}, HelperEndCase::Before::Nothing, true},
        HelperEndCase{"WhileConnecting", {2}, HelperEndCase::Before::Nothing, true},
        HelperEndCase{"WhileReasserting", {2, 3, 4}, HelperEndCase::Before::Nothing, true},
        HelperEndCase{"AfterTheHelperSaidItStops", {2, 3}, HelperEndCase::Before::HelperSaysItStops, true},
        HelperEndCase{"WhileAStopAskedForIsNotCarriedOut", {2, 3}, HelperEndCase::Before::StopNotCarriedOut, false},
        HelperEndCase{"AfterAStopAskedFor", {2, 3}, HelperEndCase::Before::StopCarriedOut, false},
        HelperEndCase{"WithoutAConnection", {}, HelperEndCase::Before::Nothing, false},
        HelperEndCase{"WhenTheHelperStopsWithoutAConnection", {}, HelperEndCase::Before::HelperSaysItStops, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The helper says the connection that was up ended by itself: the notice observers hear why, by the
// cause's code (charon stopped, the server no longer answered); not after a stop that was asked for,
// nor for a cause this program has no words for.
TEST_F(VPNProfileManagerImplTest, AConnectionThatEndsByItselfIsToldByItsCause)
{
    const auto ended = [](std::int64_t cause) {
        ipc::TunnelError e = helperError(VPNProfileErrorCode::connectionFailed, "the IKEv2 connection ended");
        e.underlying = ipc::TunnelErrorCause{QString::fromLatin1(ipc::kProfileCauseDomain), cause, "why"};
        return ipc::FailureEvent{e};
    };
    const struct {
        const char* name;
        std::int64_t cause;
        bool stopAsked;
        std::vector<TunnelNotice> told;
    } cases[] = {
        {"charon",
         static_cast<std::int64_t>(ipc::ProfileCauseCode::CharonUnavailable),
         false,
         {TunnelNotice::CharonStopped}},
        {"server",
         static_cast<std::int64_t>(ipc::ProfileCauseCode::ServerNotAnswering),
         false,
         {TunnelNotice::ServerNotAnswering}},
        {"asked to stop", static_cast<std::int64_t>(ipc::ProfileCauseCode::ServerNotAnswering), true, {}},
        {"unknown cause", 99, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        start();
        ASSERT_NO_FATAL_FAILURE(pushStatuses({2, 3, 4}));
        if (c.stopAsked) {
            manager->stopVPNTunnel();
        }
        helper->push(ended(c.cause));
        ASSERT_NO_FATAL_FAILURE(pushStatuses({1}));
        EXPECT_EQ(notices, c.told);
    }
}

// Each start is told on its own: after a start that comes up again, the helper's end is told
// again; a helper that was never reached tells nothing.
TEST_F(VPNProfileManagerImplTest, EachStartIsToldOfTheHelpersEndAndAHelperNeverReachedIsNot)
{
    for (std::size_t round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        start();
        ASSERT_NO_FATAL_FAILURE(pushStatuses({2, 3}));
        helper->dropClients();
        ASSERT_TRUE(eventually([&] { return manager->status() == VPNStatus::invalid; }));
        EXPECT_EQ(notices.size(), round);
    }
    helper.reset();
    VPNProfileManagerImpl alone(dir.filePath(QStringLiteral("nobody.sock")), keychain);
    std::vector<TunnelNotice> heard;
    alone.addNoticeObserver([&](TunnelNotice n) { heard.push_back(n); });
    alone.profile() = ikev2Profile();
    std::optional<std::optional<VPNProfileError>> error;
    alone.startVPNTunnel([&](std::optional<VPNProfileError> e) { error = e; });
    ASSERT_TRUE(eventually([&] { return error.has_value(); }));
    EXPECT_TRUE(error->has_value());
    alone.stopVPNTunnel();
    EXPECT_TRUE(heard.empty());
}

// The helper restarts under the program: the profile's status is read again from the one that is
// back, without a call to make it so.
TEST(VPNProfileManagerImplReconnect, TheStatusFollowsAHelperThatRestarts)
{
    common::coroutines::ScopedVirtualClock clock;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("helper.sock"));
    auto helper = std::make_unique<FakeHelper>(path);
    helper->setProfileStatus(1);
    VPNProfileManagerImpl manager(path, std::make_shared<testing::FakeKeychainPasswordSource>());
    ASSERT_TRUE(eventually([&] { return manager.status() == VPNStatus::disconnected; }));

    helper.reset();
    ASSERT_TRUE(eventually([&] { return manager.status() == VPNStatus::invalid; }));
    helper = std::make_unique<FakeHelper>(path);
    helper->setProfileStatus(3);
    clock->advanceBy(tunnel::HelperClient::kFirstRetryMs);
    EXPECT_TRUE(eventually([&] { return manager.status() == VPNStatus::connected; }));
}

// A missing helper fails the store's operations as a read/write failure and a start as a failed
// connection; each says that the helper could not be reached, which the program tells apart from
// anything a helper that answers refuses.
TEST_F(VPNProfileManagerImplTest, AMissingHelperIsAReadWriteFailure)
{
    helper.reset();
    manager = std::make_unique<VPNProfileManagerImpl>(path, keychain);
    const struct {
        const char* name;
        void (VPNProfileManager::*op)(VPNProfileManager::Completion);
        VPNProfileErrorCode code;
    } cases[] = {
        {"load", &VPNProfileManager::loadFromPreferences, VPNProfileErrorCode::configurationReadWriteFailed},
        {"save", &VPNProfileManager::saveToPreferences, VPNProfileErrorCode::configurationReadWriteFailed},
        {"remove", &VPNProfileManager::removeFromPreferences, VPNProfileErrorCode::configurationReadWriteFailed},
        {"start", &VPNProfileManager::startVPNTunnel, VPNProfileErrorCode::connectionFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto error = await(c.op);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, static_cast<std::int64_t>(c.code));
        EXPECT_TRUE(helperUnreachable(*error));
        EXPECT_FALSE(lacksIkev2(*error));
    }
}

} // namespace
} // namespace tanvex::platform::vpnprofile
