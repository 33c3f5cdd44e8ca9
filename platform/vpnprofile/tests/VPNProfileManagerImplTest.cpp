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
    std::unique_ptr<VPNProfileManagerImpl> manager;

    void SetUp() override
    {
        ASSERT_TRUE(helper->isListening());
        helper->setProfileStatus(1);
        manager = std::make_unique<VPNProfileManagerImpl>(path, keychain);
    }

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

TEST_F(VPNProfileManagerImplTest, AMissingHelperIsAReadWriteFailure)
{
    helper.reset();
    manager = std::make_unique<VPNProfileManagerImpl>(path, keychain);
    for (auto op : {&VPNProfileManager::loadFromPreferences, &VPNProfileManager::saveToPreferences,
                    &VPNProfileManager::removeFromPreferences}) {
        const auto error = await(op);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->code, static_cast<std::int64_t>(VPNProfileErrorCode::configurationReadWriteFailed));
    }
}

} // namespace
} // namespace tanvex::platform::vpnprofile
