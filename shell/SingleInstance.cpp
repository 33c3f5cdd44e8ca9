#include "shell/SingleInstance.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/utils/files/ExclusiveLock.h"
#include "common/core/utils/files/PrivateFiles.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <memory>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tanvex::shell {

namespace {

// The longest path a socket's address holds.
constexpr qsizetype kSocketPathLimit = sizeof(sockaddr_un{}.sun_path) - 1;

QString userPart()
{
    return QString::number(::geteuid());
}

// Whether the peer of the connected socket `fd` runs as this process's user (for the side that
// connected: whether the listener was made by this user).
bool isOwnUser(qintptr fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return fd >= 0 && ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer &&
           peer.uid == ::geteuid();
}

// How often a start looks again whether the start before it has let go of the claim's lock.
constexpr int kLockPollMs = 20;

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent, qint64 lockWaitMs)
    : QObject(parent),
      m_lockPath(QDir(dataFolder).filePath(QStringLiteral("instance-%1.lock").arg(userPart()))),
      m_socketPath(socketPathFor(dataFolder)),
      m_lockWaitMs(lockWaitMs)
{
    if (m_socketPath.isEmpty() && QDir::isAbsolutePath(dataFolder)) {
        // Neither the data folder nor the runtime folder is short enough for a socket's address:
        // the socket stays in the data folder, reached through this process's descriptor of it.
        m_folder = ::open(QFile::encodeName(dataFolder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder >= 0) {
            m_socketPath = QStringLiteral("/proc/self/fd/%1/instance-%2.sock").arg(m_folder).arg(userPart());
        }
    }
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        // The socket goes with the program that listens on it.
        m_server->close();
    }
    if (m_folder >= 0) {
        ::close(m_folder);
    }
}

QString SingleInstance::socketPathFor(const QString& dataFolder)
{
    QString beside = QDir(dataFolder).filePath(QStringLiteral("instance-%1.sock").arg(userPart()));
    if (QFile::encodeName(beside).size() <= kSocketPathLimit) {
        return beside;
    }
    // Named after the profile: the folder as the system finds it, whatever path led there.
    const QString canonical = QFileInfo(dataFolder).canonicalFilePath();
    const QByteArray profile = QCryptographicHash::hash(QFile::encodeName(canonical.isEmpty() ? dataFolder : canonical),
                                                        QCryptographicHash::Sha256)
                                   .toHex()
                                   .left(32);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString inRuntime =
        QDir(runtime).filePath(QStringLiteral("Tanvex-%1-%2.sock").arg(QString::fromLatin1(profile), userPart()));
    // Never a relative name: that one would be in the shared temporary folder.
    if (!QDir::isAbsolutePath(runtime) || QFile::encodeName(inRuntime).size() > kSocketPathLimit) {
        return {};
    }
    return inRuntime;
}

SingleInstance::Outcome SingleInstance::claim()
{
    const auto alone = [](const QString& why) {
        return Outcome{Claim::First, QStringLiteral("Start-up: %1; this start runs without a check for another "
                                                    "program over its profile")
                                         .arg(why)};
    };
    if (m_server) {
        return {Claim::First, {}};
    }
    if (!QDir::isAbsolutePath(m_lockPath)) {
        return alone(QStringLiteral("the profile has no data folder"));
    }
    if (m_socketPath.isEmpty()) {
        return alone(QStringLiteral("no socket address fits the profile's data folder"));
    }
    // One start at a time looks at the socket and listens on it; a start that holds the turn
    // for longer than any start takes (it hangs) is not waited for without end.
    common::utils::ExclusiveLock turn(m_lockPath);
    const QDeadlineTimer lockDeadline(m_lockWaitMs);
    for (;;) {
        const common::Result<bool> taken = turn.tryLock();
        if (!taken) {
            return alone(taken.error().message);
        }
        if (*taken) {
            break;
        }
        if (lockDeadline.hasExpired()) {
            return alone(QStringLiteral("another start over this profile has held %1 for %2 s")
                             .arg(m_lockPath)
                             .arg(double(m_lockWaitMs) / 1000.0));
        }
        ::usleep(kLockPollMs * 1000);
    }
    QLocalSocket running;
    running.connectToServer(m_socketPath);
    if (running.waitForConnected(kReplyLimitMs)) {
        turn.unlock();
        if (!isOwnUser(running.socketDescriptor())) {
            // Whoever listens there is not this user's program: it is told nothing.
            running.abort();
            return alone(QStringLiteral("what listens at %1 is not this user's").arg(m_socketPath));
        }
        return handOver(running);
    }
    switch (running.error()) {
    case QLocalSocket::ServerNotFoundError:
    case QLocalSocket::ConnectionRefusedError:
        // Nothing listens: the socket of a program that was killed, or none at all.
        break;
    default:
        return {Claim::Unanswered,
                QStringLiteral("Start-up: a program runs over this profile and cannot be reached at %1: %2")
                    .arg(m_socketPath, running.errorString())};
    }
    QLocalServer::removeServer(m_socketPath);
    auto server = std::make_unique<QLocalServer>(this);
    bool listening = false;
    {
        // The socket is its owner's alone, in a folder that is too.
        const common::utils::OwnerOnlyCreation ownerOnly;
        listening = server->listen(m_socketPath);
    }
    if (!listening) {
        return alone(QStringLiteral("cannot listen at %1: %2").arg(m_socketPath, server->errorString()));
    }
    m_server = server.release();
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* connection = m_server->nextPendingConnection()) {
            serve(connection);
        }
    });
    return {Claim::First, {}};
}

SingleInstance::Outcome SingleInstance::handOver(QLocalSocket& socket)
{
    const QDeadlineTimer deadline(kReplyLimitMs);
    socket.write(kActivationRequest.data(), kActivationRequest.size());
    QByteArray reply;
    while (reply.size() < kActivationReply.size() && !deadline.hasExpired()) {
        if (socket.bytesToWrite() > 0) {
            if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) {
                break;
            }
            continue;
        }
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(deadline.remainingTime()))) {
            break;
        }
        reply += socket.read(kActivationReply.size() - reply.size());
    }
    if (reply == kActivationReply) {
        return {Claim::HandedOver,
                QStringLiteral("Start-up: the program runs already for this profile; its window comes to the front")};
    }
    return {Claim::Unanswered,
            QStringLiteral("Start-up: the program that runs for this profile did not answer at %1").arg(m_socketPath)};
}

void SingleInstance::serve(QLocalSocket* connection)
{
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    if (!isOwnUser(connection->socketDescriptor())) {
        connection->abort();
        connection->deleteLater();
        return;
    }
    // A connection that does not say what it wants in time is closed.
    const std::shared_ptr<common::coroutines::Clock> clock = common::coroutines::clockPtr();
    const auto limit = clock->startTimer(kRequestLimitMs, [connection = QPointer(connection)] {
        if (connection) {
            connection->abort();
            connection->deleteLater();
        }
    });
    connect(connection, &QObject::destroyed, [clock, limit] { clock->cancelTimer(limit); });
    auto received = std::make_shared<QByteArray>();
    connect(connection, &QLocalSocket::readyRead, this, [this, connection, received, clock, limit] {
        if (*received == kActivationRequest) {
            return; // answered already
        }
        // At most one byte more than the request: enough to tell that it is something else.
        *received += connection->read(kActivationRequest.size() + 1 - received->size());
        if (!kActivationRequest.startsWith(*received)) {
            connection->abort();
            connection->deleteLater();
            return;
        }
        if (*received == kActivationRequest) {
            clock->cancelTimer(limit);
            Q_EMIT activationRequested();
            connection->write(kActivationReply.data(), kActivationReply.size());
            connection->disconnectFromServer();
        }
    });
}

} // namespace tanvex::shell
