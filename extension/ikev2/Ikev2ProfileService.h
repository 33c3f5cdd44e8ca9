#pragma once

#include "common/core/coroutines/Clock.h"
#include "extension/network/RouteGuard.h"
#include "extension/network/NetworkShortfall.h"
#include "extension/PeerLog.h"
#include "extension/TunnelProfileStore.h"
#include "extension/ikev2/Ikev2ResolverFile.h"
#include "extension/ikev2/ViciConnection.h"
#include "extension/network/NameServers.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QSet>
#include <QString>

#include <sys/types.h>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace tanvex::extension {

// A certificate authority the IKEv2 server's certificate may chain to.
struct TrustedAuthority {
    QByteArray pem;
    QByteArray keyId; // SHA-1 of its subjectPublicKeyInfo
};

// The IKEv2 system VPN profile, run by strongSwan's charon through its VICI socket. The EAP
// secret goes to charon over VICI at every start (and is unloaded at stop); it is never
// written to a file. The server must show a certificate for the profile's remote identity (a
// host name, never a wildcard) from one of the authorities of the CA bundle: they are loaded into
// charon with the connection, bound to it, and unloaded with it. What the service puts into charon
// is named "tanvex-ikev2" (the connection, its IKE SA and its secret) or "tanvex-ikev2-…" (its
// authorities); every release takes out whatever charon holds under those names, not only what
// this run remembers loading, so that nothing a killed earlier run left stays behind. Status
// numbers use the NEVPNStatus numbering.
//
// Each allowed user stores a profile of its own; charon runs one connection of ours at a time, the
// one user's whose start it was: another user's start meanwhile is refused with the reason, and
// another user's stop leaves it as it is. Its status and lines are its user's; the other users see
// the status of their own profiles.
class Ikev2ProfileService final {
public:
    // `statusChanged`: the status of a user may have changed (ask status() for each); `log`: a line
    // of the connection's, for its owner (owner()).
    struct Observer {
        std::function<void()> statusChanged;
        std::function<void(const QString&)> log;
        // The connection is up, but the machine's network could not be set as it needs.
        std::function<void(NetworkShortfall)> shortfall;
        // A connection that was up (or connecting again) ends without being asked to: why, with the
        // cause's code (ProfileCauseCode) that the application tells its user by. Told before the
        // status says it is down.
        std::function<void(const platform::tunnel::ipc::TunnelError&)> failure;
    };
    // Name of the connection and of its secret in charon.
    static constexpr const char* kConnectionName = "tanvex-ikev2";
    // Dead peer detection: charon asks a server it heard nothing from for this long whether it is
    // there, and connects again when it is not (kReconnectRounds rounds of retransmissions).
    static constexpr int kDeadPeerDelaySeconds = 30;
    static constexpr int kReconnectRounds = 3;
    // How often charon's SAs are looked at while it connects again.
    static constexpr qint64 kReconnectCheckMs = 2000;
    // While connected, how often the IKE SA is looked at; a request of charon's that the server has
    // left unanswered this long (charon retransmits meanwhile, for minutes) means the server is
    // lost: the helper connects again itself under a new IKE SA.
    static constexpr qint64 kLivenessCheckMs = 5000;
    static constexpr qint64 kUnansweredLimitMs = 15000;
    // How long one initiation the helper makes may take, and how long connecting again may take in
    // all before the connection ends as a failed one (by default). Connecting again counts only the
    // time in which the machine's network has a path to the server (none at all: a Wi-Fi gap, a
    // machine that slept), looked at every kReconnectCountMs.
    static constexpr qint64 kInitiateLimitMs = 30000;
    static constexpr qint64 kReconnectLimitMs = 120000;
    static constexpr qint64 kReconnectCountMs = 1000;
    // How long a release waits for charon to take the tunnel down before the helper's own routes go
    // whatever charon does; and while charon does not answer, how long after a look that it left
    // unanswered it is asked again.
    static constexpr qint64 kReleaseRoutesMs = 2000;
    static constexpr qint64 kCharonRetryMs = 2000;
    // How long a stop waits for the server to answer the delete before charon drops the SA.
    static constexpr qint64 kTerminateWaitMs = 500;
    // charon's routing table (its default): the tunnel's routes, and a route around it to the server.
    static constexpr unsigned int kCharonRoutingTable = 220;

    // `routes`: where the routes that keep the tunnel's traffic with it go (the kernel's table by
    // default); `resolverFile`: the file charon's resolve plugin writes the server's name servers to,
    // which every end makes the network's again (Ikev2ResolverFile).
    Ikev2ProfileService(const TunnelProfileStore& store, QString viciSocketPath,
                        QString caBundlePath = QStringLiteral("/etc/ssl/certs/ca-certificates.crt"),
                        RouteGuard::Settings routes = {},
                        QString resolverFile = QString::fromLatin1(MachineNameServers::kResolverFile));
    ~Ikev2ProfileService();
    Ikev2ProfileService(const Ikev2ProfileService&) = delete;
    Ikev2ProfileService& operator=(const Ikev2ProfileService&) = delete;

    void setObserver(Observer observer) { m_observer = std::move(observer); }
    // How long a connection that was lost is connected again before it ends as a failed one.
    void setReconnectLimit(qint64 ms) { m_reconnectLimitMs = ms; }
    // Told when a start puts a connection of ours into charon (true), and when a release has taken
    // everything of ours out of it (false).
    void setConnectionHandler(std::function<void(bool)> handler) { m_connectionHandler = std::move(handler); }
    // The log of what peers cause, shared with the listener (none: one of the service's own).
    void setPeerLog(std::shared_ptr<PeerLog> log) { m_log = log ? std::move(log) : std::make_shared<PeerLog>(); }

    // `user`'s stored profile, none when that user stored none.
    [[nodiscard]] platform::tunnel::ipc::ProfileReply load(uid_t user) const;
    [[nodiscard]] platform::tunnel::ipc::Reply save(uid_t user, const platform::tunnel::ipc::VpnProfileRecord& profile);
    void remove(uid_t user, std::function<void(platform::tunnel::ipc::Reply)> done);
    // Starts `user`'s profile. Answers once charon took the connection and its secret (or why it
    // could not); the connection's progress follows as status changes.
    void start(uid_t user, const QByteArray& secret, std::function<void(platform::tunnel::ipc::Reply)> done);
    // Takes out of charon whatever of ours it holds (also when this run loaded nothing), then
    // answers; for `user` (none: the helper itself, as it ends), only while the connection that runs,
    // if any, is that user's: another user's stop answers and leaves it.
    void stop(std::optional<uid_t> user, std::function<void(platform::tunnel::ipc::Reply)> done);
    // Takes out of charon what an earlier run left there (one that was killed before it could
    // release it): call once when the helper starts. While charon still holds a connection of
    // ours, the status is "disconnecting"; a start asked for meanwhile waits.
    void clearLeftovers();

    // As `user` sees it: its connection's status, else 1 with a profile of its own stored, 0 without.
    // (A connection of an earlier run that is being taken out counts for everyone: "disconnecting".)
    [[nodiscard]] std::int64_t status(uid_t user) const;
    // The user whose connection is in charon, or was last; none before any start, or when it is one
    // an earlier run left.
    [[nodiscard]] std::optional<uid_t> owner() const { return m_owner; }
    // Whether a connection of ours is in charon (or on its way in or out).
    [[nodiscard]] bool isActive() const { return m_active; }

private:
    struct Release;
    // charon has not taken the tunnel down in time: the helper lets go of it (RouteGuard::letGo),
    // and tells the release.
    void letGoOfCharon(Release& release);
    void setStatus(std::int64_t status);
    // charon lost the connection and connects it again (reasserting) or gives up (released).
    void onConnectionDown();
    // Why the connection is connected again: charon does it (it lost the server); the helper does
    // it, as the server leaves charon's requests unanswered, or as charon leaves the helper's.
    enum class Loss { CharonReconnects, ServerSilent, CharonSilent };
    // From now until the tunnel is up again or the attempt ends: the status says reasserting, and
    // nothing goes around the tunnel. The helper makes the new IKE SA unless charon does (charon
    // would not notice the server's loss for minutes).
    void reconnect(Loss loss);
    // Counts the time connecting again has taken while the network has a path to the server, and
    // ends the attempt once that is the limit.
    void countReconnectTime(std::uint64_t attempt);
    [[nodiscard]] bool hasPathToServer() const;
    // Connecting again failed: the connection ends as a failed one does, told with why (the server
    // or charon did not answer).
    void giveUp();
    // Takes the IKE SA down without waiting for the server and initiates the connection again.
    void initiateAgain(std::uint64_t attempt);
    // The tunnel is up (again): what held its traffic meanwhile goes, the server's way around it is
    // checked, and the server is watched.
    void onTunnelUp(const vici::Section& ikeSa);
    // Looks whether the server still answers charon (no request of charon's outstanding too long),
    // from a moment after the tunnel is up, again and again while it is.
    void watchServer(std::uint64_t attempt);
    void checkLiveness(std::uint64_t attempt);
    void endLiveness();
    // Puts a route around the tunnel to `server` into charon's table when packets to it would go
    // into the tunnel (charon did not put its own there).
    void routeServerAroundTunnel(const QString& server);
    // Looks whether charon still holds an IKE SA of ours, again and again while it connects again.
    void checkReconnection(std::uint64_t attempt);
    // The look at charon's SAs ends (endReconnection); with it, the attempt to connect again.
    void endReconnection();
    void leaveReconnection();
    // Notes the server of an IKE SA of ours (its "remote-host"), also in the state folder
    // (serversPath) for a helper that was killed.
    void rememberServer(const vici::Section& ikeSa);
    // The tunnel's server is the one charon lists its IKE SA with now (MOBIKE may move it to another
    // address of the server's): kept reachable outside the tunnel, and noted.
    void followServer(const vici::Section& ikeSa);
    [[nodiscard]] QString serversPath() const;
    // Takes out the routes charon left in its table for the servers noted, then runs `then`, told
    // whether charon may hold another connection (another program's) whose name servers its lines
    // in the resolver file may be: charon listed an IKE SA, or could not list them.
    void removeLeftRoutes(std::function<void(bool charonMayNeedTheirLines)> then);
    // Sets whether a connection of ours is in charon, and its status then; observers hear of a change.
    void changeStatus(bool active, std::int64_t activeStatus);
    void watchEvents();
    // Why a start is refused: the words, and the cause's code where the application acts on it.
    struct Refusal {
        QString why;
        std::optional<platform::tunnel::ipc::ProfileCauseCode> cause;
    };
    // Takes every connection, IKE SA, secret and authority of ours out of charon, found by name
    // (also after a failure or a drop, so nothing stays loaded), then reports the new status and
    // runs `then`. A start still waiting for charon to take its connection is refused, with
    // `refusal` when given; a connection that was up and ends with a refusal of a known cause is
    // told to the observer as a failure. A start asked for meanwhile waits for it. The helper's own
    // routes go once charon has taken the tunnel down; where it has not kReleaseRoutesMs after the
    // release began (or leaves the release unanswered: stopped, hung), the helper lets go of the
    // tunnel (letGoOfCharon): its hold goes, the network's routes come before charon's table, the
    // status says disconnected, and `then`, the start and the failure are told; charon is asked
    // again and again until it answers, and meanwhile a stop is answered at once and a start is
    // refused as one without charon.
    void release(std::function<void()> then, Refusal refusal = {});
    void releaseFromCharon(const std::shared_ptr<Release>& release);
    void releaseUnanswered(const std::shared_ptr<Release>& release);
    void finishRelease(const std::shared_ptr<Release>& release, bool charonMayNeedItsLines);
    // What the release tells once: the failure of a connection that was up (before the status
    // leaves up); then the start's answer (with the release's refusal, else `otherwise`), `then`,
    // and what was asked for meanwhile.
    void tellFailure(const Release& release);
    void tellReleased(Release& release, const Refusal& otherwise);
    void takeRoutesOut();
    // The servers noted in the state folder, and noting them there.
    [[nodiscard]] QSet<QString> notedServers() const;
    void noteServers(const QSet<QString>& servers);
    // The authorities of the CA bundle; none, and `why`, when it has none.
    [[nodiscard]] std::vector<TrustedAuthority> readAuthorities(QString& why) const;
    void loadAuthorities(vici::ViciConnection& connection, const std::vector<TrustedAuthority>& authorities);
    // The connection for loads and releases, opened anew when charon closed the last one.
    vici::ViciConnection* controlConnection();
    // charon took the initiation of `attempt`: the status says connected once IPv6 is guarded.
    void confirmUp(std::uint64_t attempt);
    // The connection's child SAs are up as charon lists them in `ikeSa`: IPv6 is blocked while
    // they carry the IPv4 default route without IPv6's.
    void guardIpv6(const vici::Section& ikeSa);
    // Logs a line of the connection's that `m_owner` caused (quoted: it may hold what the peer gave).
    void note(QtMsgType type, std::string_view reason, const QString& line);
    void notifyStatus();

    const TunnelProfileStore& m_store;
    QString m_viciSocketPath;
    QString m_caBundlePath;
    Observer m_observer;
    std::int64_t m_activeStatus = 1; // while a connection of ours is in charon
    bool m_active = false;
    bool m_releasing = false;
    std::vector<std::function<void()>> m_afterRelease;
    // The answer to a start, until charon has taken its connection or refused it.
    std::function<void(platform::tunnel::ipc::Reply)> m_startReply;
    // Counts starts and releases: an answer that comes for an earlier one is not acted on.
    std::uint64_t m_attempt = 0;
    std::shared_ptr<vici::ViciConnection> m_events;
    // Loads, and a release that follows them: charon handles one connection's commands in order,
    // so a release asked for while loads are under way comes after them.
    std::shared_ptr<vici::ViciConnection> m_control;
    // The initiation, which charon answers only once the connection is up or has failed.
    std::shared_ptr<vici::ViciConnection> m_initiation;
    std::shared_ptr<PeerLog> m_log = std::make_shared<PeerLog>();
    // The user whose start the connection's lines count against.
    std::optional<uid_t> m_owner;
    // The machine's network as the routes see it: the path to the server is read from it.
    std::function<std::optional<NetworkSnapshot>()> m_network;
    RouteGuard m_routes;
    QHostAddress m_server; // the server the hold keeps reachable
    std::shared_ptr<common::coroutines::Clock> m_clock;
    // The unique id charon gives the IKE SA that is up (as the events name it), once one is: an
    // older SA of ours that goes down after a new one took its place is none of the tunnel's.
    std::optional<QByteArray> m_upSa;
    // While a release runs: the helper's routes are out; the moment they go whatever charon does;
    // charon left the release unanswered, and the next time it is asked.
    bool m_routesOut = false;
    std::optional<common::coroutines::Clock::TimerId> m_releaseRoutesTimer;
    bool m_charonSilent = false;
    std::optional<common::coroutines::Clock::TimerId> m_releaseRetry;
    // While charon connects again: the next look at its SAs, and the look under way.
    std::optional<common::coroutines::Clock::TimerId> m_reconnectionTimer;
    std::shared_ptr<vici::ViciConnection> m_reconnectionProbe;
    int m_reconnectionMisses = 0; // looks in a row that found no SA of ours
    // While connecting again: whether the helper makes the new IKE SA, and when the attempt ends.
    bool m_reconnectingItself = false;
    qint64 m_reconnectLimitMs = kReconnectLimitMs;
    // The time connecting again has counted, and when it was last counted; whether charon left the
    // helper's last request unanswered (else the server is the one that does not answer).
    qint64 m_reconnectSpentMs = 0;
    qint64 m_reconnectCountedAt = 0;
    bool m_charonUnanswered = false;
    std::function<void(bool)> m_connectionHandler;
    std::optional<common::coroutines::Clock::TimerId> m_reconnectDeadline;
    std::optional<common::coroutines::Clock::TimerId> m_initiateRetry;
    // While connected: the next look at the IKE SA, the look under way, and since when a request of
    // charon's has been outstanding.
    std::optional<common::coroutines::Clock::TimerId> m_livenessTimer;
    std::shared_ptr<vici::ViciConnection> m_livenessProbe;
    std::optional<qint64> m_unansweredSince;
    // The servers of the SAs of ours since the last release (as charon names their addresses).
    QSet<QString> m_serverHosts;
    // The network's resolver file, recorded at each start and made the network's again at each end.
    Ikev2ResolverFile m_resolver;
};

} // namespace tanvex::extension
