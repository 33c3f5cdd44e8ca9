/*
 * Runs the server choice against a strict repository mock and a fake VPN that counts reconnects,
 * so the selection tests can compare what was stored with what was restarted. The use case gets
 * the fixture's own scope for its store-and-reconnect work, apart from the scope that plays the
 * caller, which lets a test end the caller midway. The last test needs only the temporary settings
 * store and checks the two connection flow settings.
 */
#include "common/features/servers/selection/SelectServerUseCase.h"
#include "common/core/cache/settings/tests/TempSettings.h"
#include "common/features/servers/selection/AppSettings.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/coroutines/TestDriver.h"
#include "tests/support/CaseText.h"

#include <gmock/gmock.h>

namespace tanvex::common::servers {
namespace {

using coroutines::Task;
using ::testing::_;
using ::testing::Eq;
using ::testing::Invoke;
using ::testing::Optional;

class MockServersRepository : public ServersRepository {
public:
    MOCK_METHOD(settings::ReadSettingsPropertyPtr<std::optional<ServerModel>>, currentServer, (), (const, override));
    MOCK_METHOD(coroutines::Flow<QList<ServerModel>>, sharedServers, (), (const, override));
    MOCK_METHOD(coroutines::Flow<QList<PersonalServerBundleModel>>, userPersonalServers, (), (const, override));
    MOCK_METHOD(Task<Result<void>>, fetchServers, (), (override));
    MOCK_METHOD(Task<void>, fetchServersIfEmpty, (), (override));
    MOCK_METHOD(Task<std::optional<ServerModel>>, getServerById, (QString), (override));
    MOCK_METHOD(Task<QString>, openVPNConfig, (), (override));
    MOCK_METHOD(Task<void>, selectServer, (std::optional<QString>), (override));
    MOCK_METHOD(Task<QList<ServerModel>>, sharedRandomServers, (AccessTier, qint32, QStringList), (override));
    MOCK_METHOD(Task<QList<ServerModel>>, sharedServersByCountry, (QString, AccessTier, QStringList, qint32),
                (override));
    MOCK_METHOD(Task<QList<ServerModel>>, sharedServersExclCountry, (QString, QStringList, AccessTier, qint32),
                (override));
};

// reconnect only counts and leaves the state alone, so the state a test sets before invoke is
// still the one read after the store.
class FakeVpn final : public SelectServerUseCase::VpnControl {
public:
    coroutines::StateFlow<vpn::VPNState> state() const override { return current.asStateFlow(); }
    void reconnect() override { ++reconnects; }
    coroutines::MutableStateFlow<vpn::VPNState> current{vpn::VPNState::Idle};
    int reconnects = 0;
};

// The co_return makes this a coroutine, so the mocked call gets a real task to await.
Task<void> done()
{
    co_return;
}
Task<std::optional<ServerModel>> found(std::optional<ServerModel> model)
{
    co_return model;
}

class SelectServerTest : public settings::testing::TempSettings {
protected:
    // Strict: a call without an expectation fails the test. The tests rely on this to show that a
    // lookup or a store did not happen.
    std::shared_ptr<MockServersRepository> servers = std::make_shared<::testing::StrictMock<MockServersRepository>>();
    std::shared_ptr<FakeVpn> vpn = std::make_shared<FakeVpn>();
    // Must stand before useCase: members are initialised in this order, and useCase takes its
    // scope from here.
    coroutines::OwnedScope selections;
    SelectServerUseCase useCase{servers, vpn, selections.scope()};
};

TEST_F(SelectServerTest, OptimalChoiceClearsTheSelectionWithoutReconnect)
{
    vpn->current.setValue(vpn::VPNState::Connected);
    // Both the missing id and "optimal" must arrive as nullopt. getServerById has no expectation,
    // so looking the pseudo-id up would fail the test.
    EXPECT_CALL(*servers, selectServer(Eq(std::nullopt))).Times(2).WillRepeatedly(Invoke([](auto) { return done(); }));
    EXPECT_EQ(await(useCase.invoke(std::nullopt)), std::nullopt);
    EXPECT_EQ(await(useCase.invoke(QStringLiteral("optimal"))), std::nullopt);
    EXPECT_EQ(vpn->reconnects, 0);
}

TEST_F(SelectServerTest, UnknownIdIsRefusedAndNothingStored)
{
    // Connected, so a reconnect made by mistake would show in the count.
    vpn->current.setValue(vpn::VPNState::Connected);
    // The pseudo-id is compared with case: "Optimal" is not "optimal", so it is looked up like an
    // ordinary id and refused when nothing is found.
    EXPECT_CALL(*servers, getServerById(QString("Optimal"))).WillOnce(Invoke([](auto) { return found(std::nullopt); }));
    EXPECT_EQ(await(useCase.invoke(QStringLiteral("Optimal"))), RejectReason::InvalidId);
    EXPECT_EQ(vpn->reconnects, 0);
}

struct StateCase {
    const char* name;
    vpn::VPNState state;
    int reconnects;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in its
// messages.
void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name << ", " << c.reconnects << " reconnects";
}

class SelectServerByState : public SelectServerTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(SelectServerByState, StoresThenReconnectsOnlyWhenActive)
{
    vpn->current.setValue(GetParam().state);
    ::testing::InSequence order;
    // With the sequence in force, the lookup has to come before the store.
    EXPECT_CALL(*servers, getServerById(QString("s1"))).WillOnce(Invoke([](auto) {
        return found(ServerModel{.id = QStringLiteral("s1")});
    }));
    EXPECT_CALL(*servers, selectServer(Optional(QString("s1")))).WillOnce(Invoke([this](auto) {
        // Checked inside the store call: a count of 1 here would mean the tunnel was restarted
        // before the new choice was stored.
        EXPECT_EQ(vpn->reconnects, 0);
        return done();
    }));
    EXPECT_EQ(await(useCase.invoke(QStringLiteral("s1"))), std::nullopt);
    EXPECT_EQ(vpn->reconnects, GetParam().reconnects);
}

// Connecting counts as active, so an attempt under way is restarted too; idle and error only store
// the choice.
INSTANTIATE_TEST_SUITE_P(States, SelectServerByState,
                         ::testing::Values(StateCase{"idle", vpn::VPNState::Idle, 0},
                                           StateCase{"error", vpn::VPNState::Error(), 0},
                                           StateCase{"connecting", vpn::VPNState::Connecting, 1},
                                           StateCase{"connected", vpn::VPNState::Connected, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The caller goes away while the choice is being stored (its screen was popped: its scope is
// cancelled, or abandoned when the view model is deleted): the store and the reconnect still
// finish, so the tunnel runs on the stored server; nothing of the caller runs after.
class SelectServerCallerGone : public SelectServerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SelectServerCallerGone, WhileStoringStillReconnects)
{
    vpn->current.setValue(vpn::VPNState::Connected);
    coroutines::CompletableSignal stored;
    bool storeFinished = false;
    EXPECT_CALL(*servers, getServerById(QString("s1"))).WillOnce(Invoke([](auto) {
        return found(ServerModel{.id = QStringLiteral("s1")});
    }));
    // The store hangs on the signal, which holds the selection half done while the test ends the
    // caller.
    EXPECT_CALL(*servers, selectServer(Optional(QString("s1")))).WillOnce(Invoke([&](auto) -> Task<void> {
        co_await stored.wait();
        storeFinished = true;
    }));
    bool callerResumed = false;
    coroutines::OwnedScope caller;
    caller.launch([&]() -> Task<void> {
        (void)co_await useCase.invoke(QStringLiteral("s1"));
        callerResumed = true;
    });
    // Lets the launched caller get as far as the pending store, since only a selection already
    // begun is carried through.
    QCoreApplication::processEvents();
    // Compared as a string_view because == on two char pointers would compare addresses, not text.
    if (std::string_view(GetParam()) == "abandoned") {
        caller.scope().abandon();
    } else {
        caller.cancel();
    }
    // The store is still pending, so no reconnect may have happened yet.
    EXPECT_EQ(vpn->reconnects, 0);
    stored.complete();
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return vpn->reconnects == 1; }));
    EXPECT_TRUE(storeFinished);
    // Gives a caller that was wrongly resumed its turn to set the flag before the flag is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(callerResumed);
}

INSTANTIATE_TEST_SUITE_P(Callers, SelectServerCallerGone, ::testing::Values("cancelled", "abandoned"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(SelectServerTest, AppSettingsDefaultsAndSharedValues)
{
    AppSettings first(store);
    EXPECT_TRUE(await(first.switchCountriesAllowed()->get()));
    EXPECT_FALSE(await(first.showWebsitesAfterSuccessfulConnection()->get()));
    await(first.switchCountriesAllowed()->set(false));
    await(first.showWebsitesAfterSuccessfulConnection()->set(true));
    // A new instance over the same store must read the written values, false and true, rather than
    // the defaults true and false.
    AppSettings second(store);
    EXPECT_FALSE(await(second.switchCountriesAllowed()->get()));
    EXPECT_TRUE(await(second.showWebsitesAfterSuccessfulConnection()->get()));
}

} // namespace
} // namespace tanvex::common::servers
