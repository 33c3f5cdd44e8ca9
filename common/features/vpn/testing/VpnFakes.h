/*
 * Lets tests drive connection code without a network, a server list or a real tunnel. A test sets
 * the public fields, runs the code under test and then reads the counters and lists in which the
 * fakes record their calls. State is held in flows, so setting a value reaches whoever observes
 * it. Calls that should never finish wait on a signal that nobody else holds, so only cancelling
 * them ends the wait. Code that reads the app's identity needs installTestIdentity() to run first.
 */
#pragma once

// Test doubles for the connection control: a macOS identity, settings-like properties, a server
// catalogue, app settings, network gate and scripted protocol handlers. The account and analytics
// fakes live beside their interfaces (account/testing, tracking/analytics/testing).

#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/core/utils/Platform.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/features/vpn/connection/VPNProtocolHandler.h"
#include "common/features/vpn/connection/VpnTypes.h"
#include "common/features/vpn/manager/VPNNetworkGate.h"

#include <QList>

#include <deque>
#include <functional>
#include <ostream>

// GoogleTest looks for PrintTo in the namespace of the argument's type, which for QString is the
// global one; inside a namespace of ours it would not be found.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::common::vpn {
// Has to be in the namespace of VPNState for the same lookup, so failed comparisons show
// "Error(cause=RadiusError)" rather than raw bytes.
inline void PrintTo(const VPNState& s, std::ostream* os)
{
    *os << s.toString().toStdString();
}
} // namespace tanvex::common::vpn

namespace tanvex::common::vpn::testing {

// Fixed answers throughout, so results that depend on the identity are the same on whatever
// machine runs the tests.
class TestIdentity final : public utils::AppIdentity {
public:
    [[nodiscard]] qint32 analyticsProjectId() const override { return 77; }
    [[nodiscard]] QString appName() const override { return QStringLiteral("Tanvex"); }
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("tanvex"); }
    [[nodiscard]] QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    [[nodiscard]] QString configAuthorizationKey() const override { return QStringLiteral("test"); }
    [[nodiscard]] utils::ConfigScheme configScheme() const override
    {
        return utils::LegacyConfigScheme{QStringLiteral("test")};
    }
    [[nodiscard]] utils::Platform platform() const override { return utils::Platform::MacOS; }
    [[nodiscard]] QString versionSuffix() const override { return QStringLiteral("txm"); }
};

inline void installTestIdentity()
{
    // The initialiser of a local static runs once per process, so any number of fixtures may call
    // this and the first identity stays in place.
    static const bool installed = [] {
        utils::setIdentity(std::make_shared<TestIdentity>());
        return true;
    }();
    (void)installed;
}

// The first member of a fixture whose other members need the identity.
struct IdentityInstalled {
    // Members are constructed in declaration order, so this has to be declared before those that
    // read the identity.
    IdentityInstalled() { installTestIdentity(); }
};

// A read-only setting whose value the test controls: flow() and get() both read the public
// `value`, so setting it changes what either gives.
template <class T>
class ValueProperty final : public settings::ReadSettingsProperty<T> {
public:
    explicit ValueProperty(T v) : value(std::move(v)) {}
    [[nodiscard]] coroutines::Flow<T> flow() const override { return value.asFlow(); }
    [[nodiscard]] coroutines::Task<T> get() const override { return read(value); }
    coroutines::MutableStateFlow<T> value;

private:
    // Static and taking the flow by value, so the coroutine's frame holds its own flow object and
    // does not refer to the property, which may be gone by the time the task runs.
    static coroutines::Task<T> read(coroutines::MutableStateFlow<T> v) { co_return v.value(); }
};

// Builds a server whose fields follow from its id and country: server("a", "DE") gets the city "DE
// city" and the config "remote a" with a line break. Fields not set here keep the model's
// defaults.
inline ServerModel server(QString id, QString country, ServerType type = ServerType::OpenVPNXor)
{
    ServerModel s;
    s.id = id;
    // The last part is the id's hash modulo 250, so it lies in 0 to 249. Two ids can share an
    // address, so tests should tell servers apart by id.
    s.ip = QStringLiteral("10.0.0.") + QString::number(qHash(id) % 250);
    s.city = country + QStringLiteral(" city");
    s.countryCode = country;
    s.countryName = country;
    s.hoster = QStringLiteral("hoster");
    s.config = QStringLiteral("remote ") + id + u'\n';
    s.type = type;
    return s;
}

// A catalogue over a fixed list, in ranking order.
class FakeServersRepository final : public ServersRepository {
public:
    // One recorded catalogue request; `name` says which of the three methods made it, and
    // `country` is empty for "random".
    struct Query {
        QString name;
        QString country;
        QStringList exclIds;
        qint32 size = 0;
    };

    [[nodiscard]] settings::ReadSettingsPropertyPtr<std::optional<ServerModel>> currentServer() const override
    {
        return current;
    }
    coroutines::Task<void> fetchServersIfEmpty() override
    {
        // Counted before the possible wait, so a hanging fetch shows up in the count too.
        ++fetches;
        if (fetchHangs) {
            co_await coroutines::CompletableSignal().wait();
        }
    }
    // Only records the choice, none included. `current` does not follow it; a test that needs the
    // chosen server there sets it itself.
    coroutines::Task<void> selectServer(std::optional<QString> id) override
    {
        selected.append(id);
        co_return;
    }
    coroutines::Task<QList<ServerModel>> sharedRandomServers(AccessTier, qint32 size, QStringList exclIds) override
    {
        queries.append({QStringLiteral("random"), {}, exclIds, size});
        // Not random at all: the first `size` servers not excluded, in catalogue order, which
        // keeps results repeatable. Personal servers are not filtered out here, unlike in the two
        // country queries.
        co_return pick([](const ServerModel&) { return true; }, exclIds, size);
    }
    coroutines::Task<QList<ServerModel>> sharedServersByCountry(QString country, AccessTier, QStringList exclIds,
                                                                qint32 size) override
    {
        queries.append({QStringLiteral("byCountry"), country, exclIds, size});
        co_return pick([country](const ServerModel& s) { return s.countryCode == country && !s.isPersonal; }, exclIds,
                       size);
    }
    coroutines::Task<QList<ServerModel>> sharedServersExclCountry(QString country, QStringList exclIds, AccessTier,
                                                                  qint32 size) override
    {
        queries.append({QStringLiteral("exclCountry"), country, exclIds, size});
        co_return pick([country](const ServerModel& s) { return s.countryCode != country && !s.isPersonal; }, exclIds,
                       size);
    }
    coroutines::Task<QString> openVPNConfig() override { co_return ovpnConfig; }
    [[nodiscard]] coroutines::Flow<QList<ServerModel>> sharedServers() const override
    {
        // Holds the catalogue as it was at the call; a flow handed out earlier does not see later
        // changes to the list.
        return coroutines::flowOf<QList<ServerModel>>({catalogue});
    }
    [[nodiscard]] coroutines::Flow<QList<servers::PersonalServerBundleModel>> userPersonalServers() const override
    {
        return coroutines::flowOf<QList<servers::PersonalServerBundleModel>>({{}});
    }
    coroutines::Task<Result<void>> fetchServers() override { co_return Result<void>{}; }
    // Gives the first match in catalogue order, or none for an unknown id.
    coroutines::Task<std::optional<ServerModel>> getServerById(QString id) override
    {
        for (const auto& s : catalogue) {
            if (s.id == id) {
                co_return s;
            }
        }
        co_return std::nullopt;
    }

    std::shared_ptr<ValueProperty<std::optional<ServerModel>>> current =
        std::make_shared<ValueProperty<std::optional<ServerModel>>>(std::nullopt);
    QList<ServerModel> catalogue;
    QList<Query> queries;
    QList<std::optional<QString>> selected;
    QString ovpnConfig;
    bool fetchHangs = false;
    int fetches = 0;

private:
    // Takes matching servers in catalogue order until `size` are found; zero or less gives an
    // empty list. With a (DE), b (FR) and c (DE), asking for one DE server with a excluded skips a
    // and b and gives c.
    template <class P>
    QList<ServerModel> pick(P pred, const QStringList& exclIds, qint32 size) const
    {
        QList<ServerModel> out;
        for (const auto& s : catalogue) {
            if (out.size() < size && pred(s) && !exclIds.contains(s.id)) {
                out.append(s);
            }
        }
        return out;
    }
};

class FakeNetworkGate final : public VPNNetworkGate {
public:
    [[nodiscard]] bool isVpnTransportActive() const override { return vpnActive; }
    void invalidate() override { ++invalidations; }
    coroutines::Task<void> waitAvailableNetwork() override
    {
        // Looked at once, when the wait begins. Setting `available` later does not release a call
        // that is already waiting; it only affects the next one.
        if (!available) {
            co_await coroutines::CompletableSignal().wait();
        }
    }
    bool vpnActive = false;
    bool available = true;
    int invalidations = 0;
};

// For code that merely observes the manager: the commands do nothing, and the test sets the server
// and the state through the two flows.
class FakeVPNManager final : public VPNManager {
public:
    [[nodiscard]] coroutines::StateFlow<std::optional<ServerModel>> currentServer() const override { return server; }
    [[nodiscard]] coroutines::StateFlow<VPNState> state() const override { return vpnState; }
    void connect() override {}
    void disconnect(bool) override {}
    void reconnect() override {}
    coroutines::MutableStateFlow<std::optional<ServerModel>> server{std::nullopt};
    coroutines::MutableStateFlow<VPNState> vpnState{VPNState::Idle};
};

// A protocol handler that answers each connect as scripted (the last behaviour repeats).
class ScriptedHandler final : public VPNProtocolHandler {
public:
    // One scripted answer. `error` and `local` matter only for Fail; the other kinds ignore them.
    struct Behaviour {
        enum class Kind { Hang, Fail, Connect, Throw } kind = Kind::Hang;
        VPNErrorType error = VPNErrorType::FailedConnection;
        std::optional<LocalCause> local = std::nullopt; // a failure of this computer's
    };
    static Behaviour hang() { return {Behaviour::Kind::Hang}; }
    static Behaviour fail(VPNErrorType t) { return {Behaviour::Kind::Fail, t}; }
    static Behaviour failHere(VPNErrorType t, LocalCause cause) { return {Behaviour::Kind::Fail, t, cause}; }
    static Behaviour connectsAtOnce() { return {Behaviour::Kind::Connect}; }
    static Behaviour throws() { return {Behaviour::Kind::Throw}; }

    // The script must hold at least one entry, since connect() reads its front without checking.
    // By default each connect hangs until it is cancelled.
    explicit ScriptedHandler(ServerTypeGroup group, std::deque<Behaviour> script = {hang()})
        : m_group(group), script(std::move(script))
    {
    }
    [[nodiscard]] ServerTypeGroup group() const override { return m_group; }
    [[nodiscard]] coroutines::StateFlow<VPNState> state() const override { return stateFlow; }
    coroutines::Task<Result<void>> connect(ServerModel server) override
    {
        // Recorded before the outcome is known, so failed, hanging and throwing attempts are
        // listed too, in call order.
        connects.append(server.id);
        // A copy, because the entry itself may be removed next while its values are still needed.
        const Behaviour b = script.front();
        // The last entry is kept and so repeats: with a script of fail then connectsAtOnce, the
        // first connect fails and the second and all later ones succeed.
        if (script.size() > 1) {
            script.pop_front();
        }
        switch (b.kind) {
        case Behaviour::Kind::Hang:
            // Set before suspending, so observers see Connecting while the call hangs.
            stateFlow.setValue(VPNState::Connecting);
            try {
                co_await coroutines::CompletableSignal().wait();
            } catch (const coroutines::CancelledError&) {
                // Counts the cancellation and passes it on; swallowing it would make a cancelled
                // connect look finished. The state stays Connecting until a disconnect or the test
                // changes it.
                ++cancelled;
                throw;
            }
            co_return Result<void>{};
        // The state is left as it was: the failure is told through the result alone, with the
        // local cause if one was scripted.
        case Behaviour::Kind::Fail: co_return b.local ? failure(b.error, *b.local) : failure(b.error);
        case Behaviour::Kind::Connect: stateFlow.setValue(VPNState::Connected); co_return Result<void>{};
        // Leaves as an exception rather than a failed Result, to exercise callers against a
        // handler that breaks its contract.
        case Behaviour::Kind::Throw: throw std::runtime_error("handler fault");
        }
        co_return Result<void>{};
    }
    void disconnect() override
    {
        // Counted even when the tunnel is to stay up. A hanging connect() is not ended by this;
        // its task has to be cancelled.
        ++disconnects;
        if (stopsAtOnce) {
            stateFlow.setValue(VPNState::Idle);
        }
    }
    coroutines::Task<void> reset() override
    {
        // Only counted: the state, the script and the recorded connects are untouched.
        ++resets;
        co_return;
    }
    [[nodiscard]] coroutines::Flow<TunnelNotice> notices() const override { return noticeFlow.asFlow(); }

    coroutines::MutableStateFlow<VPNState> stateFlow{VPNState::Idle};
    // Whether a disconnect takes the tunnel down at once; when not, it stays as it is until the test
    // sets the state (an IKEv2 tunnel while charon does not answer).
    bool stopsAtOnce = true;
    // What the handler tells: emit to it.
    coroutines::MutableSharedFlow<TunnelNotice> noticeFlow{0, 16};
    QStringList connects;
    int disconnects = 0;
    int resets = 0;
    int cancelled = 0;

private:
    ServerTypeGroup m_group;

public:
    // Public, so a test can change the answers between connects, as long as one entry is left.
    std::deque<Behaviour> script;
};

} // namespace tanvex::common::vpn::testing
