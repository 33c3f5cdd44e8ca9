#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/features/vpn/connection/VPNConnectionManagerImpl.h"
#include "common/features/vpn/testing/VpnFakes.h"

#include <gtest/gtest.h>

namespace tanvex::common::vpn {
namespace {

using coroutines::Task;
using testing::ScriptedHandler;
using testing::server;

class VPNConnectionManagerTest : public ::testing::Test {
protected:
    ~VPNConnectionManagerTest() override { scope->cancel(); }
    void settle() { coroutines::settle(*clock, 3); }
    template <class T>
    T await(Task<T> task)
    {
        return coroutines::runTest(*clock, std::move(task));
    }

    testing::IdentityInstalled identity;
    coroutines::ScopedVirtualClock clock;
    coroutines::OwnedScope scope;
    std::shared_ptr<ScriptedHandler> openVpn = std::make_shared<ScriptedHandler>(ServerTypeGroup::OpenVpn);
    std::shared_ptr<ScriptedHandler> ikev2 = std::make_shared<ScriptedHandler>(ServerTypeGroup::Default);
    VPNConnectionManagerImpl manager{{{ServerTypeGroup::OpenVpn, openVpn}, {ServerTypeGroup::Default, ikev2}}, *scope};
    ServerModel ovpnServer = server(QStringLiteral("o"), QStringLiteral("X"));
    ServerModel ikeServer = server(QStringLiteral("i"), QStringLiteral("X"), ServerType::IKEV2);
};

TEST_F(VPNConnectionManagerTest, FollowsTheSelectedServersHandlerOnly)
{
    openVpn->stateFlow.setValue(VPNState::Connected);
    settle();
    EXPECT_EQ(manager.currentState(), VPNState::Idle);
    manager.selectServer(ovpnServer);
    settle();
    EXPECT_EQ(manager.currentState(), VPNState::Connected);

    // A connect to the other group switches at once and tells the first handler nothing.
    ikev2->script = {ScriptedHandler::hang()};
    scope->launch([this]() -> Task<void> { (void)co_await manager.connect(ikeServer); });
    settle();
    EXPECT_EQ(manager.currentState(), VPNState::Connecting);
    EXPECT_EQ(openVpn->disconnects, 0);
    EXPECT_EQ(ikev2->connects, QStringList{QStringLiteral("i")});
}

TEST_F(VPNConnectionManagerTest, DisconnectClearsTheSelectionAtOnce)
{
    await(manager.disconnect());
    EXPECT_EQ(openVpn->disconnects + ikev2->disconnects, 0);

    openVpn->script = {ScriptedHandler::connectsAtOnce()};
    EXPECT_TRUE(await(manager.connect(ovpnServer)));
    settle();
    EXPECT_EQ(manager.currentState(), VPNState::Connected);
    // The handler stays Connected until the system stops the tunnel; the manager reads Idle.
    openVpn->script = {ScriptedHandler::connectsAtOnce()};
    await(manager.disconnect());
    settle();
    EXPECT_EQ(manager.currentState(), VPNState::Idle);
    EXPECT_EQ(openVpn->disconnects, 1);
}

// The waiting disconnect keeps the state with the handler until it says the tunnel is down (an
// Error is down too); cancelled, it leaves the selection, so the state follows the tunnel that is
// still up and goes down with it.
TEST_F(VPNConnectionManagerTest, DisconnectWhenDownFollowsTheHandlerUntilTheTunnelIsDown)
{
    await(manager.disconnectWhenDown());
    EXPECT_EQ(openVpn->disconnects + ikev2->disconnects, 0) << "nothing selected, nothing stopped";

    ikev2->script = {ScriptedHandler::connectsAtOnce()};
    ikev2->stopsAtOnce = false;
    ASSERT_TRUE(await(manager.connect(ikeServer)));
    bool done = false;
    scope->launch([&]() -> Task<void> {
        co_await manager.disconnectWhenDown();
        done = true;
    });
    settle();
    EXPECT_EQ(ikev2->disconnects, 1);
    EXPECT_FALSE(done);
    EXPECT_EQ(manager.currentState(), VPNState::Connected);
    ikev2->stateFlow.setValue(VPNState::Error(VPNErrorType::FailedConnection));
    settle();
    EXPECT_TRUE(done);
    EXPECT_EQ(manager.currentState(), VPNState::Idle) << "the selection was cleared";

    ASSERT_TRUE(await(manager.connect(ikeServer)));
    auto waiting = scope->launch([&]() -> Task<void> { co_await manager.disconnectWhenDown(); });
    settle();
    waiting.cancel();
    settle();
    EXPECT_EQ(manager.currentState(), VPNState::Connected);
    ikev2->stateFlow.setValue(VPNState::Idle);
    settle();
    EXPECT_EQ(manager.currentState(), VPNState::Idle);
    EXPECT_EQ(openVpn->disconnects, 0);
}

TEST_F(VPNConnectionManagerTest, HandlerFailuresPassUnchanged)
{
    ikev2->script = {ScriptedHandler::fail(VPNErrorType::ProfileCreationError)};
    const Result<void> r = await(manager.connect(ikeServer));
    ASSERT_FALSE(r);
    EXPECT_EQ(vpnErrorType(r.error()), VPNErrorType::ProfileCreationError);
}

TEST_F(VPNConnectionManagerTest, AGroupWithoutHandlerIsNamedInTheFailure)
{
    VPNConnectionManagerImpl onlyIke({{ServerTypeGroup::Default, ikev2}}, *scope);
    const Result<void> r = await(onlyIke.connect(ovpnServer));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, QStringLiteral("No provider for server type: OpenVpn"));
    settle();
    EXPECT_EQ(onlyIke.currentState(), VPNState::Idle);
}

TEST_F(VPNConnectionManagerTest, ResetResetsEveryHandlerAndKeepsTheSelection)
{
    manager.selectServer(ovpnServer);
    openVpn->stateFlow.setValue(VPNState::Connecting);
    await(manager.reset());
    settle();
    EXPECT_EQ(openVpn->resets, 1);
    EXPECT_EQ(ikev2->resets, 1);
    EXPECT_EQ(manager.currentState(), VPNState::Connecting);
}

TEST_F(VPNConnectionManagerTest, TheTestStubConnectsAfterThreeSeconds)
{
    auto stub = std::make_shared<VPNProtocolHandler::TestStub>(ServerTypeGroup::OpenVpn);
    std::optional<Result<void>> result;
    auto job = scope->launch([&]() -> Task<void> { result = co_await stub->connect(ovpnServer); });
    EXPECT_EQ(stub->state().value(), VPNState::Connecting);
    clock->advanceBy(2999);
    EXPECT_FALSE(result);
    clock->advanceBy(1);
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result);
    EXPECT_EQ(stub->state().value(), VPNState::Connected);
    stub->disconnect();
    EXPECT_EQ(stub->state().value(), VPNState::Idle);

    // Cancelled during the wait: it stays Connecting.
    result.reset();
    job = scope->launch([&]() -> Task<void> { result = co_await stub->connect(ovpnServer); });
    job.cancel();
    settle();
    EXPECT_FALSE(result);
    EXPECT_EQ(stub->state().value(), VPNState::Connecting);
}

} // namespace
} // namespace tanvex::common::vpn
