#include "extension/openvpn/OpenVpnSession.h"

#include "extension/openvpn/ManagementLine.h"
#include "extension/PeerPolicy.h"
#include "extension/openvpn/RemoteNames.h"
#include "extension/openvpn/TcpConnects.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include <QDir>

#include <algorithm>
#include <atomic>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcSession, "tanvex.extension.openvpn")

namespace ipc = platform::tunnel::ipc;

namespace {
std::atomic<int> g_sessionCounter{0};
constexpr int kEarlyOutputLines = 8;
// How soon a connect that a restart waits for is looked for again when none was under way.
constexpr qint64 kConnectLookAgainMs = 1000;
// How long the profile's remote names are looked up for before openvpn starts without them.
constexpr qint64 kRemoteLookupLimitMs = 10000;
constexpr const char* kAuthFailedLine = "AUTH_FAILED: the server refused the user name or password";

// What openvpn says of itself reaches the application only as a state or password name: its
// messages may quote what it read from files.
QString nameOrPlaceholder(const QString& name, const QString& placeholder)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9 _.-]{1,40}$"));
    return plain.match(name).hasMatch() ? name : placeholder;
}

// Where openvpn is in making its connection, as its state says, for a restart from outside.
enum class Phase {
    // From a restart until its connect begins (its hold, its restart pause, the server's name
    // looked up): a restart sent now would close the device, and the connect to come takes the
    // path as it is then.
    Starting,
    // Its TCP connect is under way, on the path as it was when it began: a restart sent now would
    // close the device. A state this helper does not know counts as this too.
    Connecting,
    // It has a connection to its server (or its packets go out, over UDP): a restart keeps the
    // device and routes.
    Connected,
};

Phase phaseOf(const QString& state)
{
    static const QSet<QString> connected{"WAIT",      "AUTH",       "AUTH_PENDING", "GET_CONFIG",
                                         "ASSIGN_IP", "ADD_ROUTES", "CONNECTED"};
    static const QSet<QString> starting{"", "CONNECTING", "RECONNECTING", "RESOLVE", "EXITING"};
    if (connected.contains(state)) {
        return Phase::Connected;
    }
    return starting.contains(state) ? Phase::Starting : Phase::Connecting;
}

// The items as a log line writes them (strings in quotes, with what is not printable escaped).
template <class... Items>
QString debugText(const Items&... items)
{
    QString text;
    {
        QDebug line(&text);
        ((line << items), ...);
    }
    if (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text;
}
} // namespace

void removeLeftRunFiles(const QString& runFolder, std::optional<qint64> ended)
{
    static const QRegularExpression run(QStringLiteral("^(?:profile-([0-9]{1,10})-[0-9]{1,10}\\.conf|"
                                                       "management-([0-9]{1,10})-[0-9]{1,10}\\.sock)$"));
    const QDir folder(runFolder);
    for (const QString& name : folder.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        const auto match = run.match(name);
        if (!match.hasMatch()) {
            continue;
        }
        const QString pid = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        struct stat info{};
        if (pid.toLongLong() == QCoreApplication::applicationPid() ||
            (pid.toLongLong() != ended && QFileInfo::exists(QStringLiteral("/proc/") + pid)) ||
            ::lstat(path.constData(), &info) != 0 || info.st_uid != ::geteuid()) {
            continue; // a session that may still run, or not the helper's
        }
        if (::unlink(path.constData()) == 0) {
            qCInfo(lcSession).noquote() << "removed what an earlier run left:" << name;
        }
    }
}

OpenVpnSession::OpenVpnSession(OpenVpnSettings settings, QString profilePath, TunnelCredentials credentials,
                               Callbacks callbacks, std::shared_ptr<PeerLog> log, std::optional<uid_t> owner)
    : m_settings(std::move(settings)),
      m_profilePath(std::move(profilePath)),
      m_credentials(std::move(credentials)),
      m_callbacks(std::move(callbacks)),
      m_managementPath(QStringLiteral("%1/management-%2-%3.sock")
                           .arg(m_settings.runFolder)
                           .arg(QCoreApplication::applicationPid())
                           .arg(++g_sessionCounter)),
      m_clock(common::coroutines::clockPtr()),
      m_log(std::move(log)),
      m_owner(owner)
{
}

void OpenVpnSession::note(QtMsgType type, std::string_view reason, const QString& line)
{
    m_log->write(lcSession, type, m_owner, reason, line);
}

OpenVpnSession::~OpenVpnSession()
{
    cancelKillTimer();
    cancelHoldTimer();
    cancelConnectTimer();
    if (m_resolveTimer) {
        m_clock->cancelTimer(*m_resolveTimer);
    }
    cancelReconnectTimer();
    m_callbacks = {};
    m_started = {};
    if (m_process) {
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            // Reaped when it has ended, without holding up the event loop; one still running
            // when the helper quits ends with the application object.
            QProcess* process = std::exchange(m_process, nullptr);
            process->setParent(QCoreApplication::instance());
            connect(process, &QProcess::finished, process, &QObject::deleteLater);
            process->kill();
        }
    }
    if (m_managementServer) {
        m_managementServer->close();
    }
    QLocalServer::removeServer(m_managementPath);
    if (!m_runProfilePath.isEmpty()) {
        QFile::remove(m_runProfilePath);
    }
}

QStringList OpenVpnSession::arguments() const
{
    // Our options come after --config, so they win over anything the file could say. openvpn
    // keeps no password: it asks again on the management socket at each renegotiation. Its device
    // and routes stay while it connects again (its own restarts and the helper's), whatever the
    // profile says: nothing goes around the tunnel meanwhile. Its own socket carries the helper's
    // mark, by which the hold lets its packets reach any of its servers, and no one else's.
    return {QStringLiteral("--config"),
            m_runProfilePath.isEmpty() ? m_profilePath : m_runProfilePath,
            QStringLiteral("--script-security"),
            QStringLiteral("1"),
            QStringLiteral("--auth-retry"),
            QStringLiteral("none"),
            QStringLiteral("--auth-nocache"),
            QStringLiteral("--management"),
            m_managementPath,
            QStringLiteral("unix"),
            QStringLiteral("--management-client"),
            QStringLiteral("--management-hold"),
            QStringLiteral("--management-query-passwords"),
            QStringLiteral("--management-up-down"),
            QStringLiteral("--persist-tun"),
            QStringLiteral("--mark"),
            QString::number(kOpenVpnSocketMark)};
}

void OpenVpnSession::start(std::function<void(std::optional<ipc::TunnelError>)> started)
{
    m_started = std::move(started);
    const QFileInfo program(m_settings.program);
    if (!program.isFile() || !program.isExecutable()) {
        // Answer from the event loop, like every other outcome.
        QMetaObject::invokeMethod(
            this, [this]() { failToStart(QStringLiteral("openvpn is not installed at %1").arg(m_settings.program)); },
            Qt::QueuedConnection);
        return;
    }
    // openvpn reads its profile again when it starts over: the copy keeps it as it was checked
    // for this run, whatever is configured meanwhile.
    const QString copy = QStringLiteral("%1/profile-%2-%3.conf")
                             .arg(m_settings.runFolder)
                             .arg(QCoreApplication::applicationPid())
                             .arg(++g_sessionCounter);
    QFile::remove(copy);
    if (!QFile::copy(m_profilePath, copy)) {
        QMetaObject::invokeMethod(
            this, [this]() { failToStart(QStringLiteral("cannot copy the profile into the run folder")); },
            Qt::QueuedConnection);
        return;
    }
    m_runProfilePath = copy;
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    resolveRemotes();
}

void OpenVpnSession::resolveRemotes()
{
    QFile file(m_runProfilePath);
    const QByteArray profile = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    const QStringList names = remoteNames(profile);
    if (names.isEmpty()) {
        launch();
        return;
    }
    // Looked up now, while nothing holds the machine's lookups; a name that is not found in time
    // stays a name, which openvpn looks up itself.
    m_resolving = true;
    auto pending = std::make_shared<qsizetype>(names.size());
    auto found = std::make_shared<QHash<QString, QList<QHostAddress>>>();
    auto done = std::make_shared<bool>(false);
    QPointer<OpenVpnSession> self = this;
    const auto resolved = [self, profile, found, done]() {
        if (!self || std::exchange(*done, true)) {
            return;
        }
        self->m_resolving = false;
        if (self->m_resolveTimer) {
            self->m_clock->cancelTimer(*std::exchange(self->m_resolveTimer, std::nullopt));
        }
        QFile rewritten(self->m_runProfilePath);
        if (!found->isEmpty() && rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            rewritten.write(withRemoteAddresses(profile, *found));
        }
        if (self->m_stopRequested) {
            // Stopped before openvpn ran: it ends as a stopped run does.
            if (auto started = std::exchange(self->m_started, {})) {
                started(std::nullopt);
            }
            self->m_exitReason = QStringLiteral("stopped before openvpn started");
            self->finish();
            return;
        }
        self->note(QtInfoMsg, "the remotes' names were looked up",
                   QStringLiteral("the profile's remote names were looked up: %1 of them found").arg(found->size()));
        self->launch();
    };
    m_resolveTimer = m_clock->startTimer(kRemoteLookupLimitMs, [self, resolved]() {
        if (self) {
            self->m_resolveTimer.reset();
            resolved();
        }
    });
    for (const QString& name : names) {
        QHostInfo::lookupHost(name, this, [pending, found, resolved, name](const QHostInfo& info) {
            if (info.error() == QHostInfo::NoError && !info.addresses().isEmpty()) {
                found->insert(name.toLower(), info.addresses());
            }
            if (--*pending == 0) {
                resolved();
            }
        });
    }
}

void OpenVpnSession::launch()
{
    QLocalServer::removeServer(m_managementPath);
    m_managementServer = new QLocalServer(this);
    m_managementServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_managementServer, &QLocalServer::newConnection, this, &OpenVpnSession::onManagementConnection);
    if (!m_managementServer->listen(m_managementPath)) {
        const QString why = m_managementServer->errorString();
        QMetaObject::invokeMethod(
            this, [this, why]() { failToStart(QStringLiteral("cannot open the management socket: %1").arg(why)); },
            Qt::QueuedConnection);
        return;
    }

    m_process = new QProcess(this);
    m_process->setProgram(m_settings.program);
    m_process->setArguments(arguments());
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/sbin:/usr/bin:/sbin:/bin"));
    m_process->setProcessEnvironment(env);
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    connect(m_process, &QProcess::started, this, [this]() {
        setStatus(2);
        if (auto started = std::exchange(m_started, {})) {
            started(std::nullopt);
        }
    });
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failToStart(QStringLiteral("openvpn could not be started: %1").arg(m_process->errorString()));
        }
    });
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this]() {
        // openvpn's own output duplicates the management log; keep only the last lines for
        // the case where it ends before the management link is up.
        const auto lines =
            QString::fromUtf8(m_process->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (m_management) {
            return;
        }
        for (const auto& l : lines) {
            m_earlyOutput << l.trimmed();
        }
        while (m_earlyOutput.size() > kEarlyOutputLines) {
            m_earlyOutput.removeFirst();
        }
    });
    connect(m_process, &QProcess::finished, this, &OpenVpnSession::onProcessFinished);
    note(QtDebugMsg, "openvpn was started", debugText("starting", m_settings.program, arguments()));
    m_process->start();
}

void OpenVpnSession::failToStart(const QString& why)
{
    m_ended = true;
    if (auto started = std::exchange(m_started, {})) {
        ipc::TunnelError error;
        error.code = static_cast<std::int64_t>(ipc::TunnelErrorCode::StartFailed);
        error.localizedDescription = why;
        started(error);
    }
}

void OpenVpnSession::stop()
{
    if (m_resolving) {
        m_stopRequested = true; // openvpn never starts
        return;
    }
    if (!isRunning()) {
        return;
    }
    m_stopRequested = true;
    cancelHoldTimer();
    cancelConnectTimer();
    if (m_management) {
        sendCommand("signal SIGTERM");
    } else {
        m_process->terminate();
    }
    if (!m_killTimer) {
        QPointer<OpenVpnSession> self = this;
        m_killTimer = m_clock->startTimer(m_settings.stopGraceMs, [self]() {
            if (self && self->m_process) {
                self->m_killTimer.reset();
                self->note(QtWarningMsg, "openvpn did not exit in time",
                           QStringLiteral("openvpn did not exit in time; killing it"));
                self->m_process->kill();
            }
        });
    }
}

void OpenVpnSession::countReconnectTime()
{
    if (!connectingAgain() || m_ended) {
        return;
    }
    // Time without a way to the server (no network at all) is no time the server had to answer.
    const qint64 now = m_clock->monotonicMs();
    if (!m_uplink || m_uplink->hasPath()) {
        m_reconnectSpentMs += now - m_reconnectCountedAt;
    }
    m_reconnectCountedAt = now;
    if (m_reconnectSpentMs >= m_settings.reconnectLimitMs) {
        note(QtWarningMsg, "the tunnel could not be made again",
             QStringLiteral("the tunnel was lost and could not be made again in %1 s: the server did not answer")
                 .arg(m_settings.reconnectLimitMs / 1000));
        m_serverNotAnswering = true;
        m_fatal = QStringLiteral("the server did not answer while connecting again");
        stop();
        return;
    }
    scheduleReconnectCount();
}

bool OpenVpnSession::connectingAgain() const
{
    // Lost (4) and then through openvpn's steps of connecting (2) until it is up again.
    return m_wasUp && !m_stopRequested && (m_status == 4 || m_status == 2);
}

void OpenVpnSession::scheduleReconnectCount()
{
    QPointer<OpenVpnSession> self = this;
    // Counted as often as the clocks are compared for a sleep (whose time does not count either).
    m_reconnectTimer = m_clock->startTimer(std::min(m_settings.uplink.wakeCheckMs, m_settings.reconnectLimitMs - m_reconnectSpentMs),
                                           [self]() {
                                               if (self) {
                                                   self->m_reconnectTimer.reset();
                                                   self->countReconnectTime();
                                               }
                                           });
}

void OpenVpnSession::cancelReconnectTimer()
{
    if (m_reconnectTimer) {
        m_clock->cancelTimer(*std::exchange(m_reconnectTimer, std::nullopt));
    }
}

void OpenVpnSession::cancelKillTimer()
{
    if (m_killTimer) {
        m_clock->cancelTimer(*m_killTimer);
        m_killTimer.reset();
    }
}

void OpenVpnSession::setStatus(std::int64_t status)
{
    if (status == m_status) {
        return;
    }
    m_status = status;
    if (status == 3) {
        m_wasUp = true;
        m_reconnectSpentMs = 0;
        cancelReconnectTimer();
    } else if (!connectingAgain()) {
        cancelReconnectTimer();
    } else if (!m_reconnectTimer) {
        m_reconnectCountedAt = m_clock->monotonicMs();
        scheduleReconnectCount();
    }
    if (m_callbacks.status) {
        m_callbacks.status(status);
    }
}

void OpenVpnSession::onManagementConnection()
{
    while (QLocalSocket* socket = m_managementServer->nextPendingConnection()) {
        const auto peer = peerCredentials(static_cast<int>(socket->socketDescriptor()));
        const bool ours = peer && m_process && peer->pid == static_cast<pid_t>(m_process->processId());
        if (!ours || m_management) {
            qCWarning(lcSession) << "refused a management connection that is not our openvpn";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_management = socket;
        m_earlyOutput.clear();
        connect(socket, &QLocalSocket::readyRead, this, &OpenVpnSession::onManagementData);
        connect(socket, &QLocalSocket::disconnected, this, [this]() {
            onManagementData();
            m_managementClosed = true;
            maybeFinish();
        });
        // No one else may connect now.
        m_managementServer->close();
        QLocalServer::removeServer(m_managementPath);
        sendCommand("state on");
        sendCommand("log on");
        // openvpn waits in its hold now; it says so, and the hold is released on that line.
    }
}

void OpenVpnSession::releaseHold(int waitSeconds)
{
    // openvpn holds at its start and again at every restart of its own (its ping timer, a TLS
    // error, a reset connection, a signal). Each hold is released after the wait it names, its
    // own back-off, so that a server that is down is not asked again at once.
    cancelHoldTimer();
    if (m_stopRequested) {
        return;
    }
    if (waitSeconds <= 0) {
        sendCommand("hold release");
        return;
    }
    QPointer<OpenVpnSession> self = this;
    m_holdTimer = m_clock->startTimer(qint64(waitSeconds) * 1000, [self]() {
        if (self) {
            self->m_holdTimer.reset();
            self->sendCommand("hold release");
        }
    });
}

void OpenVpnSession::followUplink(const QString& server, const QString& tunnel)
{
    const QHostAddress serverAddress(server);
    if (serverAddress.isNull()) {
        return; // openvpn did not say where it connected to
    }
    if (!m_uplink) {
        QPointer<OpenVpnSession> self = this;
        UplinkWatcher::Callbacks callbacks;
        callbacks.pathChanged = [self]() {
            if (self && self->m_callbacks.moved && !self->m_stopRequested) {
                self->m_callbacks.moved();
            }
            if (self) {
                self->restartTunnel("the path to the server changed", QStringLiteral("the path to the server changed"));
            }
        };
        callbacks.pathLost = [self]() {
            // Nothing reaches the server now: the tunnel carries nothing until a way out is back.
            if (self && self->m_status == 3 && !self->m_stopRequested) {
                self->note(QtInfoMsg, "no way out to the server is left",
                           QStringLiteral("no way out to the server is left: the tunnel waits for one"));
                self->setStatus(4);
            }
        };
        callbacks.woke = [self]() {
            // A path that changed meanwhile has openvpn connect again on it; else it connects again.
            if (self && !self->m_uplink->lookAgain()) {
                self->restartTunnel("the machine woke up", QStringLiteral("the machine woke up"));
            }
        };
        m_uplink = std::make_unique<UplinkWatcher>(m_settings.uplink, std::move(callbacks));
    }
    const QHostAddress tunnelAddress(tunnel);
    m_uplink->follow(serverAddress, tunnelAddress.isNull() ? std::nullopt : std::optional(tunnelAddress));
}

void OpenVpnSession::restartTunnel(std::string_view reason, const QString& what)
{
    if (m_stopRequested || !m_management || m_ended) {
        return;
    }
    if (m_holdTimer) {
        // openvpn waits in a hold: it goes on now. It ignores a restart while it holds.
        note(QtInfoMsg, reason, what + QStringLiteral(": openvpn connects again"));
        cancelHoldTimer();
        sendCommand("hold release");
        return;
    }
    switch (phaseOf(m_state)) {
    case Phase::Connected:
        note(QtInfoMsg, reason, what + QStringLiteral(": openvpn connects again"));
        sendCommand("signal SIGUSR1");
        return;
    case Phase::Starting:
        // Its connect has not begun: it takes the path as it is. Should openvpn hold first, it goes
        // on at once.
        note(QtInfoMsg, "a restart is not needed while openvpn starts over",
             what + QStringLiteral(" while openvpn starts over: it connects on the path as it is"));
        m_releaseAtOnce = true;
        m_checkConnect = true;
        return;
    case Phase::Connecting:
        note(QtInfoMsg, "a restart waits for a TCP connect",
             what +
                 QStringLiteral(" while openvpn makes its TCP connect: it connects again once that connect is done"));
        m_restartPending = true;
        if (!m_connectTimer) {
            waitForConnect(m_settings.connectWaitMs);
        }
        return;
    }
}

void OpenVpnSession::restartIfConnected()
{
    const Phase phase = phaseOf(m_state);
    if (phase != Phase::Starting) {
        m_releaseAtOnce = false; // its connect began on the path as it is
    }
    if (m_checkConnect && phase == Phase::Connected) {
        m_checkConnect = false; // its connect was made: on a path that works
        if (!m_restartPending) {
            cancelConnectTimer();
        }
    } else if (m_checkConnect && phase == Phase::Connecting && !m_connectTimer && !m_stopRequested) {
        waitForConnect(m_settings.connectWaitMs);
    }
    if (!m_restartPending || phase != Phase::Connected || m_stopRequested) {
        return;
    }
    m_restartPending = false;
    cancelConnectTimer();
    note(QtInfoMsg, "a restart waits for a TCP connect",
         QStringLiteral("openvpn's TCP connect is done: it connects again on the path as it is now"));
    sendCommand("signal SIGUSR1");
}

void OpenVpnSession::onConnectWaitOver()
{
    if (m_checkConnect && phaseOf(m_state) != Phase::Connecting) {
        m_checkConnect = false; // it started over meanwhile: its next connect takes the path as it is
    }
    if ((!m_restartPending && !m_checkConnect) || m_stopRequested || m_ended || !m_process ||
        phaseOf(m_state) != Phase::Connecting) {
        return; // openvpn started over meanwhile: its hold is released at once
    }
    // A connect on a path that is gone would wait for minutes (openvpn's connect timeout, the
    // kernel's retries). Cut, it fails as a refused connect does: openvpn starts over by itself,
    // keeping its device, and its hold is released at once.
    const auto cut = abortTcpConnects(static_cast<pid_t>(m_process->processId()));
    if (cut && *cut > 0) {
        if (std::exchange(m_checkConnect, false)) {
            m_releaseAtOnce = true; // it starts over on the path as it is now
        }
        note(QtInfoMsg, "a TCP connect on the old path was cut",
             QStringLiteral("openvpn's TCP connect was not done in %1 ms: it was cut, and openvpn connects again")
                 .arg(m_settings.connectWaitMs));
        return;
    }
    if (cut) {
        // None under way: it is done (the line that says so is on its way), or not begun yet.
        // Looked at again in a moment, unless a state line ends the wait first.
        waitForConnect(kConnectLookAgainMs);
        return;
    }
    if (!m_restartPending) {
        // Only looked at: a connect that may be on the old path is left to openvpn's own timeout.
        m_checkConnect = true;
        return;
    }
    // The kernel cannot cut it: restarted as it is, which closes the device as openvpn connects.
    m_restartPending = false;
    note(QtWarningMsg, "a TCP connect could not be cut",
         QStringLiteral("openvpn's TCP connect could not be cut (%1): openvpn is restarted as it is")
             .arg(cut.error().message));
    sendCommand("signal SIGUSR1");
}

void OpenVpnSession::waitForConnect(qint64 ms)
{
    QPointer<OpenVpnSession> self = this;
    m_connectTimer = m_clock->startTimer(ms, [self]() {
        if (self) {
            self->m_connectTimer.reset();
            self->onConnectWaitOver();
        }
    });
}

void OpenVpnSession::cancelConnectTimer()
{
    if (m_connectTimer) {
        m_clock->cancelTimer(*m_connectTimer);
        m_connectTimer.reset();
    }
}

void OpenVpnSession::cancelHoldTimer()
{
    if (m_holdTimer) {
        m_clock->cancelTimer(*m_holdTimer);
        m_holdTimer.reset();
    }
}

void OpenVpnSession::sendCommand(const QByteArray& command)
{
    if (m_management) {
        m_management->write(command + '\n');
    }
}

void OpenVpnSession::onManagementData()
{
    QPointer<OpenVpnSession> self = this;
    m_managementBuffer += m_management->readAll();
    qsizetype end;
    while (self && (end = m_managementBuffer.indexOf('\n')) >= 0) {
        QByteArray line = m_managementBuffer.left(end);
        m_managementBuffer.remove(0, end + 1);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        handleLine(line);
    }
}

void OpenVpnSession::handleLine(const QByteArray& line)
{
    const auto parsed = parseManagementLine(line);
    std::visit(
        [&](const auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, management::State>) {
                if (m.name == QLatin1String("EXITING")) {
                    m_exitReason = m.description;
                }
                m_state = nameOrPlaceholder(m.name, QStringLiteral("unknown"));
                if (m.name == QLatin1String("CONNECTED") && m_tunnelUp && m_callbacks.up) {
                    m_callbacks.up(*m_tunnelUp);
                }
                if (m.name == QLatin1String("CONNECTED")) {
                    followUplink(m.serverAddress, m.tunnelAddress);
                }
                if (auto status = statusForState(m.name)) {
                    setStatus(*status);
                }
                restartIfConnected();
            } else if constexpr (std::is_same_v<M, management::Log>) {
                if (m.text.contains(QLatin1String("AUTH_FAILED"))) {
                    m_authFailed = true;
                    m_authFailedLogged = true;
                }
                if (m_callbacks.log) {
                    m_callbacks.log(withoutCredentials(m.text));
                }
            } else if constexpr (std::is_same_v<M, management::PasswordNeeded>) {
                if (m.kind != QLatin1String("Auth")) {
                    const QString kind = nameOrPlaceholder(m.kind, QStringLiteral("unknown"));
                    if (m_callbacks.log) {
                        m_callbacks.log(
                            QStringLiteral("The tunnel asks for a '%1' password, which is not supported").arg(kind));
                    }
                    m_fatal = QStringLiteral("a '%1' password was requested").arg(kind);
                    stop();
                    return;
                }
                const auto user = quoteForManagement(m_credentials.username);
                const auto pass = quoteForManagement(m_credentials.password);
                if (!user || !pass) {
                    m_fatal = QStringLiteral("the credentials cannot be sent");
                    stop();
                    return;
                }
                if (m.usernameToo) {
                    sendCommand("username \"Auth\" " + *user);
                }
                sendCommand("password \"Auth\" " + *pass);
            } else if constexpr (std::is_same_v<M, management::PasswordFailed>) {
                m_authFailed = true;
                if (!m_authFailedLogged && m_callbacks.log) {
                    m_authFailedLogged = true;
                    m_callbacks.log(QString::fromLatin1(kAuthFailedLine));
                }
            } else if constexpr (std::is_same_v<M, management::Hold>) {
                // openvpn started over after the path changed (its connect failed or was cut):
                // its next connect takes the new path now, not after its back-off.
                const bool waited = std::exchange(m_restartPending, false);
                const bool moved = std::exchange(m_releaseAtOnce, false) || waited;
                cancelConnectTimer();
                releaseHold(moved ? 0 : m.waitSeconds);
            } else if constexpr (std::is_same_v<M, management::UpDown>) {
                m_collectingUp = m.up;
                m_upEnvironment.clear();
            } else if constexpr (std::is_same_v<M, management::UpDownEnv>) {
                collectTunnelUp(m);
            } else if constexpr (std::is_same_v<M, management::Fatal>) {
                // openvpn's words may quote the profile, which the client gave.
                note(QtWarningMsg, "openvpn stopped on a fatal error",
                     QStringLiteral("openvpn stopped on a fatal error: %1")
                         .arg(PeerLog::quoted(withoutCredentials(m.text))));
                m_fatal = QStringLiteral("fatal error; its text is in the helper's log");
            }
        },
        parsed);
}

void OpenVpnSession::collectTunnelUp(const management::UpDownEnv& entry)
{
    // Never logged: the environment holds what openvpn read from the profile.
    constexpr qsizetype kMostEntries = 1000;
    if (!m_collectingUp) {
        return;
    }
    if (entry.end) {
        m_collectingUp = false;
        m_tunnelUp = tunnelUpFrom(std::exchange(m_upEnvironment, {}));
    } else if (m_upEnvironment.size() < kMostEntries) {
        m_upEnvironment.append({entry.name, entry.value});
    }
}

QString OpenVpnSession::withoutCredentials(const QString& text) const
{
    return extension::withoutCredentials(text, m_credentials.username, m_credentials.password);
}

void OpenVpnSession::onProcessFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    m_processDone = true;
    m_exitCode = exitCode;
    m_exitStatus = exitStatus;
    maybeFinish();
    if (!m_ended) {
        // The management link still has openvpn's last lines to deliver; do not wait for ever.
        cancelKillTimer();
        QPointer<OpenVpnSession> self = this;
        m_killTimer = m_clock->startTimer(2000, [self]() {
            if (self) {
                self->m_killTimer.reset();
                self->finish();
            }
        });
    }
}

void OpenVpnSession::maybeFinish()
{
    if (m_processDone && (!m_management || m_managementClosed)) {
        finish();
    }
}

void OpenVpnSession::finish()
{
    cancelKillTimer();
    cancelHoldTimer();
    cancelConnectTimer();
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (m_management) {
        m_management->disconnect(this);
    }
    cancelReconnectTimer();
    Ended ended;
    ended.requested = m_stopRequested && !m_serverNotAnswering;
    ended.authFailed = m_authFailed;
    ended.serverNotAnswering = m_serverNotAnswering;
    if (!m_exitReason.isEmpty()) {
        ended.reason = nameOrPlaceholder(m_exitReason, QStringLiteral("openvpn exited"));
    } else if (!m_fatal.isEmpty()) {
        ended.reason = m_fatal;
    } else if (m_exitStatus == QProcess::CrashExit) {
        ended.reason = QStringLiteral("openvpn was killed");
    } else {
        ended.reason = QStringLiteral("openvpn exited with code %1").arg(m_exitCode);
    }
    if (!m_fatal.isEmpty() && ended.reason != m_fatal) {
        ended.reason += QStringLiteral(" (%1)").arg(m_fatal);
    }
    if (!m_management && m_process) {
        for (const auto& l :
             QString::fromUtf8(m_process->readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            m_earlyOutput << l.trimmed();
        }
    }
    if (!m_management && !m_earlyOutput.isEmpty()) {
        // Kept for the helper's own log only: openvpn's messages may quote the files it read.
        QStringList lines;
        for (const QString& line : std::as_const(m_earlyOutput)) {
            lines << PeerLog::quoted(withoutCredentials(line));
        }
        note(QtWarningMsg, "openvpn ended before its management interface was up",
             QStringLiteral("openvpn ended before its management interface was up; its last lines: %1")
                 .arg(lines.join(QStringLiteral(" | "))));
        ended.reason += QStringLiteral(" before its management interface was up (its output is in the helper's log)");
    }
    note(QtDebugMsg, "openvpn ended", debugText("openvpn ended:", ended.reason));
    QPointer<OpenVpnSession> self = this;
    if (m_status != 5) {
        setStatus(5);
    }
    if (self) {
        setStatus(1);
    }
    if (self && m_callbacks.ended) {
        m_callbacks.ended(ended);
    }
}

} // namespace tanvex::extension
