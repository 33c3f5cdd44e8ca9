#pragma once

#include "common/core/coroutines/Clock.h"
#include "extension/openvpn/ManagementLine.h"
#include "extension/PeerLog.h"
#include "extension/openvpn/OpenVpnNetworkSettings.h"
#include "extension/network/UplinkWatcher.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace tanvex::extension {

struct OpenVpnSettings {
    QString program = QStringLiteral("/usr/sbin/openvpn");
    // A folder only the helper can open, for the private management sockets.
    QString runFolder;
    // Time openvpn gets to exit after a stop request before it is killed.
    qint64 stopGraceMs = 5000;
    // How long a restart for a path that changed waits for a TCP connect under way (on the old
    // path) to be done before that connect is cut.
    qint64 connectWaitMs = 3000;
    // How the path to the server and the machine's sleep are followed once the tunnel is up.
    UplinkWatcher::Settings uplink;
    // How long a tunnel that was up and is lost is connected again before it ends as one whose
    // server does not answer, counting only the time in which the network has a way to the server
    // (a Wi-Fi gap or a sleep does not count).
    qint64 reconnectLimitMs = 120000;
};

// User name and password, answered on the management socket when openvpn asks.
struct TunnelCredentials {
    QByteArray username;
    QByteArray password;
};

// One run of openvpn with the stored profile, driven through its management interface on a
// private Unix socket (openvpn connects to us; only the child we started is accepted). The
// credentials are answered on ">PASSWORD:" requests only (openvpn keeps none of them and asks again
// at each renegotiation); they never reach the command line, the environment, a file or a line
// of the log.
//
// openvpn waits in a hold at its start and at every restart of its own (its ping timer, a TLS
// error, a reset connection, a signal); each hold is released after the wait openvpn names, and
// the credentials are answered again as at the start, so a tunnel whose server or network comes
// back is up again by itself. Once the tunnel is up, the path to its server and the machine's
// sleep are followed: when the path changed (openvpn's route to its server may have gone with it),
// the server is put on the new path (`moved`) and openvpn connects again on its device as it is
// (openvpn is always given persist-tun), whose routes keep the machine's traffic from going around
// it meanwhile; after a wake it connects again too. The restart is sent only where openvpn keeps
// its device through it (see restartTunnel). While no way out to the server is left the status says
// reconnecting. openvpn reads the profile as it was at the start (a copy in the run folder), also
// when it starts over.
//
// Status numbers (NEVPNStatus numbering): 2 from the start and for the connecting states, 3
// when connected, 4 when reconnecting, 5 when exiting, then 1 when the process has ended.
class OpenVpnSession final : public QObject {
    Q_OBJECT

public:
    struct Ended {
        bool requested = false; // stop() was called
        bool authFailed = false; // the server refused the credentials
        // The tunnel was lost and could not be made again within the reconnection's time: the
        // server did not answer.
        bool serverNotAnswering = false;
        // Why it ended, in openvpn's state names (EXITING) and the helper's own words (fatal
        // error, exit code); never openvpn's messages, which may quote the files it read.
        QString reason;
    };
    struct Callbacks {
        std::function<void(std::int64_t)> status;
        std::function<void(const QString&)> log;
        std::function<void(const Ended&)> ended;
        // The tunnel is up with its routes (before the status says connected), as openvpn told of
        // it when its device came up; again after each restart of openvpn's own.
        std::function<void(const OpenVpnTunnelUp&)> up;
        // The path to the server changed: called before openvpn connects again, so that its
        // packets to the server have a way there.
        std::function<void()> moved;
    };

    // What the run logs goes to `log`, counted against `owner`, the user who started it (none: not
    // known): a user who starts and stops as fast as it can does not fill the log.
    OpenVpnSession(OpenVpnSettings settings, QString profilePath, TunnelCredentials credentials, Callbacks callbacks,
                   std::shared_ptr<PeerLog> log = std::make_shared<PeerLog>(), std::optional<uid_t> owner = {});
    ~OpenVpnSession() override;
    Q_DISABLE_COPY_MOVE(OpenVpnSession)

    // Starts openvpn; `started` gets none once the process runs, or why it could not start
    // (then `ended` is not called).
    void start(std::function<void(std::optional<platform::tunnel::ipc::TunnelError>)> started);
    // Asks openvpn to exit (SIGTERM through the management socket), kills it after the grace time.
    void stop();

    [[nodiscard]] std::int64_t status() const { return m_status; }
    [[nodiscard]] bool isRunning() const { return m_resolving || (m_process != nullptr && !m_ended); }

    // The arguments openvpn is started with.
    [[nodiscard]] QStringList arguments() const;

private:
    // The names among the profile's remotes are looked up, and openvpn is given their addresses
    // (RemoteNames.h); then launch().
    void resolveRemotes();
    // Starts openvpn on the run folder's profile.
    void launch();
    void setStatus(std::int64_t status);
    // Counts the time of connecting again (reconnectLimitMs), and ends the session at its bound.
    void countReconnectTime();
    [[nodiscard]] bool connectingAgain() const;
    void scheduleReconnectCount();
    void cancelReconnectTimer();
    void onManagementConnection();
    void onManagementData();
    void handleLine(const QByteArray& line);
    // The environment of openvpn's "up" event, one entry after the other.
    void collectTunnelUp(const management::UpDownEnv& entry);
    // A line of openvpn's as it may leave the helper: nothing of the user name or password in it.
    [[nodiscard]] QString withoutCredentials(const QString& text) const;
    void sendCommand(const QByteArray& command);
    // Answers openvpn's hold after `waitSeconds` (at once for none).
    void releaseHold(int waitSeconds);
    void cancelHoldTimer();
    // Follows the path to the server the tunnel is up with (from openvpn's CONNECTED state).
    void followUplink(const QString& server, const QString& tunnel);
    // Has openvpn connect again on the path as it is now (`what` happened), keeping its device
    // and routes. openvpn takes a restart from outside (SIGUSR1) that comes while it sets its
    // connection up (from the end of a hold until its TCP connect is done) for a SIGHUP, which
    // closes the device whatever persist-tun says; so the restart is sent only once it has a
    // connection to its server (its state WAIT and after). Before its connect began there is
    // nothing to send: that connect takes the path as it is. While a TCP connect is under way (on
    // the old path) the restart waits for it, at most connectWaitMs; a connect still under way then
    // is cut (openvpn then starts over by itself, its device kept).
    void restartTunnel(std::string_view reason, const QString& what);
    // A restart that waited for a TCP connect, on openvpn's state as it is now.
    void restartIfConnected();
    void onConnectWaitOver();
    // onConnectWaitOver in `ms`.
    void waitForConnect(qint64 ms);
    void cancelConnectTimer();
    void onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void maybeFinish();
    void finish();
    void failToStart(const QString& why);
    void cancelKillTimer();
    void note(QtMsgType type, std::string_view reason, const QString& line);

    OpenVpnSettings m_settings;
    QString m_profilePath;
    QString m_runProfilePath; // the copy openvpn reads
    TunnelCredentials m_credentials;
    Callbacks m_callbacks;
    QString m_managementPath;
    QProcess* m_process = nullptr;
    QLocalServer* m_managementServer = nullptr;
    QLocalSocket* m_management = nullptr;
    QByteArray m_managementBuffer;
    std::function<void(std::optional<platform::tunnel::ipc::TunnelError>)> m_started;
    std::int64_t m_status = 1;
    bool m_stopRequested = false;
    bool m_authFailed = false;
    bool m_authFailedLogged = false;
    bool m_ended = false;
    bool m_processDone = false;
    bool m_managementClosed = false;
    int m_exitCode = 0;
    QProcess::ExitStatus m_exitStatus = QProcess::NormalExit;
    QString m_exitReason;
    QString m_fatal;
    QStringList m_earlyOutput; // the last lines openvpn printed before the management link was up
    bool m_collectingUp = false;
    QList<std::pair<QString, QString>> m_upEnvironment;
    std::optional<OpenVpnTunnelUp> m_tunnelUp;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    std::optional<common::coroutines::Clock::TimerId> m_killTimer;
    std::optional<common::coroutines::Clock::TimerId> m_holdTimer; // until a hold is released
    QString m_state; // openvpn's last state name
    // A restart waits for the TCP connect under way (until connectWaitMs have passed).
    bool m_restartPending = false;
    std::optional<common::coroutines::Clock::TimerId> m_connectTimer;
    // The path changed since openvpn last started over: its next hold is released at once.
    bool m_releaseAtOnce = false;
    // The path changed while openvpn's state said it had not begun its connect: the state line of a
    // connect already under way on the old path may not have come yet. Its TCP connect is cut when
    // it is not done within connectWaitMs, as a restart's would be; nothing is sent once it is.
    bool m_checkConnect = false;
    std::shared_ptr<PeerLog> m_log;
    std::optional<uid_t> m_owner;
    bool m_resolving = false; // the remotes' names are looked up; openvpn has not started
    std::optional<common::coroutines::Clock::TimerId> m_resolveTimer;
    // Connecting again after the tunnel was up: the time counted (with a way to the server) and
    // when it was last counted; the session ends once it reaches reconnectLimitMs.
    bool m_wasUp = false;
    qint64 m_reconnectSpentMs = 0;
    qint64 m_reconnectCountedAt = 0;
    std::optional<common::coroutines::Clock::TimerId> m_reconnectTimer;
    bool m_serverNotAnswering = false;
    std::unique_ptr<UplinkWatcher> m_uplink; // once the tunnel was up
};

// What the sessions of helpers that no longer run left in the run folder: the copies of their
// profiles (their keys inline) and their management sockets, files of the helper's own user named
// after a process that is gone, or after `ended` (a helper that has ended, whose process may not
// be reaped yet). Call once at the start.
void removeLeftRunFiles(const QString& runFolder, std::optional<qint64> ended = std::nullopt);

} // namespace tanvex::extension
