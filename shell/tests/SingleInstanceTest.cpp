#include "shell/SingleInstance.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/utils/files/ExclusiveLock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using tanvex::common::coroutines::processEventsUntil;
using tanvex::common::coroutines::ScopedVirtualClock;
using tanvex::shell::SingleInstance;

namespace {

using Claim = SingleInstance::Claim;

class SingleInstanceTest : public ::testing::Test {
protected:
    QString profile(const char* name) const
    {
        const QString folder = m_root.filePath(QLatin1String(name));
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }

    // A later start over `folder`: it waits for its answer on a thread of its own, as a start in
    // another process does, while this thread (the running program's) goes on.
    static SingleInstance::Outcome laterStart(const QString& folder)
    {
        std::optional<SingleInstance::Outcome> outcome;
        std::atomic<bool> done = false;
        std::thread start([&] {
            SingleInstance later(folder);
            outcome = later.claim();
            done = true;
        });
        EXPECT_TRUE(processEventsUntil([&] { return done.load(); }, 60000));
        start.join();
        return outcome.value_or(SingleInstance::Outcome{Claim::Unanswered, QStringLiteral("no outcome")});
    }

    ScopedVirtualClock m_clock;
    QTemporaryDir m_root;
};

TEST_F(SingleInstanceTest, ALaterStartOverTheSameProfileHandsOverToTheRunningOne)
{
    const QString folder = profile("data");
    SingleInstance first(folder);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    const SingleInstance::Outcome claimed = first.claim();
    EXPECT_EQ(claimed.claim, Claim::First);
    EXPECT_TRUE(claimed.line.isEmpty()) << claimed.line.toStdString();
    EXPECT_EQ(first.socketPath(), QDir(folder).filePath(QStringLiteral("instance-%1.sock").arg(::geteuid())));

    const SingleInstance::Outcome later = laterStart(folder);
    EXPECT_EQ(later.claim, Claim::HandedOver) << later.line.toStdString();
    EXPECT_FALSE(later.line.isEmpty());
    EXPECT_EQ(asked.count(), 1);

    // Each later start is one request.
    EXPECT_EQ(laterStart(folder).claim, Claim::HandedOver);
    EXPECT_EQ(asked.count(), 2);

    // The socket and the lock are the user's alone, in the profile's folder.
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(first.socketPath()).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0U);
}

TEST_F(SingleInstanceTest, StartsOverOtherProfilesRunBesideIt)
{
    SingleInstance first(profile("one"));
    ASSERT_EQ(first.claim().claim, Claim::First);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    SingleInstance other(profile("two"));
    EXPECT_EQ(other.claim().claim, Claim::First);
    EXPECT_NE(other.socketPath(), first.socketPath());
    EXPECT_EQ(laterStart(profile("two")).claim, Claim::HandedOver);
    EXPECT_EQ(asked.count(), 0) << "the other profile's start asked the first";
}

// A program killed while it ran left its socket (nothing listens there: connections are
// refused) and, killed at its start, the lock file: the next start runs, and later starts hand
// over to it.
TEST_F(SingleInstanceTest, WhatAKilledProgramLeftIsTakenOver)
{
    const QString folder = profile("data");
    const QString socketPath = SingleInstance::socketPathFor(folder);
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(left, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(left, 1), 0);
    ::close(left); // as a kill does: the socket file stays
    QFile lock(QDir(folder).filePath(QStringLiteral("instance-%1.lock").arg(::geteuid())));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.close();

    SingleInstance next(folder);
    QSignalSpy asked(&next, &SingleInstance::activationRequested);
    EXPECT_EQ(next.claim().claim, Claim::First);
    EXPECT_EQ(laterStart(folder).claim, Claim::HandedOver);
    EXPECT_EQ(asked.count(), 1);
}

// Where the profile's folder is too deep for a socket's address, the socket is in the user's
// runtime folder, named after the profile.
TEST_F(SingleInstanceTest, AProfileTooDeepForASocketHasItsSocketInTheRuntimeFolder)
{
    const QString deep = m_root.filePath(QString(60, u'd') + QLatin1Char('/') + QString(60, u'e'));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString socketPath = SingleInstance::socketPathFor(deep);
    EXPECT_TRUE(socketPath.startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/'))
        << socketPath.toStdString();
    EXPECT_NE(socketPath, SingleInstance::socketPathFor(deep + QStringLiteral("2")));
    EXPECT_EQ(socketPath, SingleInstance::socketPathFor(deep + QStringLiteral("/../") + QString(60, u'e')))
        << "the same folder by another path";

    SingleInstance first(deep);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    ASSERT_EQ(first.claim().claim, Claim::First);
    EXPECT_EQ(laterStart(deep).claim, Claim::HandedOver);
    EXPECT_EQ(asked.count(), 1);
}

// Where the runtime folder is too deep as well, the name was relative and landed in the shared
// temporary folder. The socket stays in the profile's own folder, reached through a descriptor.
TEST_F(SingleInstanceTest, AProfileAndARuntimeFolderTooDeepForASocketKeepItInTheProfilesFolder)
{
    const QString deep = m_root.filePath(QString(60, u'd') + QLatin1Char('/') + QString(60, u'e'));
    const QString runtime = m_root.filePath(QString(60, u'r') + QLatin1Char('/') + QString(60, u't'));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_TRUE(
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    EXPECT_EQ(SingleInstance::socketPathFor(deep), QString()) << "no address fits";
    {
        SingleInstance first(deep);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        EXPECT_TRUE(QDir::isAbsolutePath(first.socketPath())) << first.socketPath().toStdString();
        const SingleInstance::Outcome claimed = first.claim();
        ASSERT_EQ(claimed.claim, Claim::First) << claimed.line.toStdString();
        EXPECT_EQ(claimed.line, QString()) << "it runs with the check";
        EXPECT_TRUE(QFileInfo(QDir(deep).filePath(QStringLiteral("instance-%1.sock").arg(::geteuid()))).exists())
            << "beside the profile's other files";
        EXPECT_EQ(laterStart(deep).claim, Claim::HandedOver);
        EXPECT_EQ(asked.count(), 1);
    }
    qputenv("XDG_RUNTIME_DIR", before);
}

// A runtime folder named by a relative path (XDG_RUNTIME_DIR=run): a socket's name in it would be
// relative too, and so land wherever the program was started from. The profile too deep for a
// socket keeps it in its own folder instead, and nothing is made in the working folder.
TEST_F(SingleInstanceTest, AProfileTooDeepForASocketBesideARelativeRuntimeFolderKeepsItInTheProfilesFolder)
{
    const QString deep = m_root.filePath(QString(60, u'd') + QLatin1Char('/') + QString(60, u'e'));
    const QString working = m_root.filePath(QStringLiteral("working"));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QDir().mkpath(working + QStringLiteral("/run")));
    ASSERT_TRUE(QFile::setPermissions(working + QStringLiteral("/run"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString workingBefore = QDir::currentPath();
    const std::optional<QByteArray> runtimeBefore =
        qEnvironmentVariableIsSet("XDG_RUNTIME_DIR") ? std::optional(qgetenv("XDG_RUNTIME_DIR")) : std::nullopt;
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(workingBefore);
        if (runtimeBefore) {
            qputenv("XDG_RUNTIME_DIR", *runtimeBefore);
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
    });
    ASSERT_TRUE(QDir::setCurrent(working));
    qputenv("XDG_RUNTIME_DIR", "run");
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), QStringLiteral("run"))
        << "the platform takes the relative runtime folder as it is";

    const QString named = SingleInstance::socketPathFor(deep);
    EXPECT_TRUE(named.isEmpty() || QDir::isAbsolutePath(named)) << named.toStdString();
    {
        SingleInstance first(deep);
        QSignalSpy asked(&first, &SingleInstance::activationRequested);
        EXPECT_TRUE(QDir::isAbsolutePath(first.socketPath())) << first.socketPath().toStdString();
        const SingleInstance::Outcome claimed = first.claim();
        ASSERT_EQ(claimed.claim, Claim::First) << claimed.line.toStdString();
        EXPECT_EQ(claimed.line, QString()) << "it runs with the check";
        EXPECT_TRUE(QFileInfo(QDir(deep).filePath(QStringLiteral("instance-%1.sock").arg(::geteuid()))).exists())
            << "beside the profile's other files";
        EXPECT_EQ(laterStart(deep).claim, Claim::HandedOver);
        EXPECT_EQ(asked.count(), 1);
    }
    EXPECT_EQ(QDir(working + QStringLiteral("/run")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList())
        << "made in the working folder";
}

// The later start trusted whoever listened at the socket: anything that answered "activated"
// ended it. A listener that is not this user's is told nothing, and this start runs.
TEST_F(SingleInstanceTest, ALaterStartHandsOverOnlyToAListenerOfItsOwnUser)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to listen as another user";
    }
    const QString folder = profile("data");
    ASSERT_EQ(::chmod(QFile::encodeName(m_root.path()).constData(), 0777), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    // Another user's program, listening where this user's would, answering what it is sent.
    QLocalServer impostor;
    QByteArray heard;
    QObject::connect(&impostor, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* c = impostor.nextPendingConnection()) {
            QObject::connect(c, &QLocalSocket::readyRead, c, [&heard, c] {
                heard += c->readAll();
                c->write(SingleInstance::kActivationReply.data(), SingleInstance::kActivationReply.size());
            });
        }
    });
    // The credentials a listener carries are those of its listen().
    const QString socket = SingleInstance::socketPathFor(folder);
    ASSERT_EQ(::seteuid(65534), 0);
    const bool listening = impostor.listen(socket);
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_TRUE(listening) << impostor.errorString().toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(impostor.fullServerName()).constData(), 0777), 0);

    const SingleInstance::Outcome outcome = laterStart(folder);
    EXPECT_EQ(outcome.claim, Claim::First);
    EXPECT_TRUE(outcome.line.contains(QStringLiteral("is not this user's"))) << outcome.line.toStdString();
    EXPECT_EQ(heard, QByteArray()) << "it was sent the request";
}

// A start that holds the claim's lock and never ends it (hung) held every later start for ever,
// with no line. The wait is bounded, and said.
TEST_F(SingleInstanceTest, AStartWaitsForAHungStartsClaimOnlySoLongAndSaysSo)
{
    const QString folder = profile("data");
    tanvex::common::utils::ExclusiveLock hung(
        QDir(folder).filePath(QStringLiteral("instance-%1.lock").arg(::geteuid())));
    ASSERT_TRUE(hung.lock());
    SingleInstance later(folder, nullptr, 300);
    const SingleInstance::Outcome outcome = later.claim();
    EXPECT_EQ(outcome.claim, Claim::First);
    EXPECT_TRUE(outcome.line.contains(QStringLiteral("another start over this profile has held")))
        << outcome.line.toStdString();
    EXPECT_TRUE(outcome.line.contains(QStringLiteral("without a check"))) << outcome.line.toStdString();
    hung.unlock();
    // A lock let go of in time is taken.
    SingleInstance next(folder, nullptr, 300);
    const SingleInstance::Outcome taken = next.claim();
    EXPECT_EQ(taken.claim, Claim::First);
    EXPECT_EQ(taken.line, QString());
}

// What a connection may send: the running program acts only on the request, whole and alone.
struct Sent {
    const char* name;
    QByteArray bytes;
    bool acted;
};

void PrintTo(const Sent& s, std::ostream* os)
{
    *os << s.name;
}

class RequestTest : public SingleInstanceTest, public ::testing::WithParamInterface<Sent> {};

TEST_P(RequestTest, OnlyTheWholeRequestIsActedOn)
{
    SingleInstance first(profile("data"));
    ASSERT_EQ(first.claim().claim, Claim::First);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);

    QLocalSocket peer;
    QByteArray answer;
    QObject::connect(&peer, &QLocalSocket::readyRead, [&] { answer += peer.readAll(); });
    peer.connectToServer(first.socketPath());
    ASSERT_TRUE(processEventsUntil([&] { return peer.state() == QLocalSocket::ConnectedState; }));
    peer.write(GetParam().bytes);
    if (GetParam().acted) {
        ASSERT_TRUE(processEventsUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; }));
        EXPECT_EQ(answer, QByteArray(SingleInstance::kActivationReply.data(), SingleInstance::kActivationReply.size()));
        EXPECT_EQ(asked.count(), 1);
        return;
    }
    // A request cut short is waited for until its limit; anything else is closed at once.
    if (QByteArrayView(SingleInstance::kActivationRequest).startsWith(GetParam().bytes)) {
        ASSERT_TRUE(processEventsUntil([&] { return m_clock->pendingTimers() > 0; }));
        m_clock->advanceBy(SingleInstance::kRequestLimitMs);
    }
    ASSERT_TRUE(processEventsUntil([&] { return peer.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_TRUE(answer.isEmpty()) << answer.toStdString();
    EXPECT_EQ(asked.count(), 0);
    EXPECT_TRUE(processEventsUntil([&] { return m_clock->pendingTimers() == 0; }))
        << "the connection's limit outlived it";
}

INSTANTIATE_TEST_SUITE_P(Cases, RequestTest,
                         ::testing::Values(Sent{"TheRequest", "activate\n", true}, Sent{"CutShort", "activ", false},
                                           Sent{"Nothing", "", false}, Sent{"WithoutItsLineEnd", "activate", false},
                                           Sent{"InCapitals", "ACTIVATE\n", false},
                                           Sent{"WithMoreAfter", "activate\nactivate\n", false},
                                           Sent{"AnotherWord", "quit\n", false},
                                           Sent{"ALongLine", QByteArray(100000, 'a') + '\n', false},
                                           Sent{"ANul", QByteArray("activate\0\n", 10), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A silent connection does not hold the running program up: a later start is answered while it
// waits, and it is closed at its limit.
TEST_F(SingleInstanceTest, ASilentConnectionHoldsNothingUp)
{
    const QString folder = profile("data");
    SingleInstance first(folder);
    ASSERT_EQ(first.claim().claim, Claim::First);
    QLocalSocket silent;
    silent.connectToServer(first.socketPath());
    ASSERT_TRUE(processEventsUntil([&] { return m_clock->pendingTimers() > 0; }));

    EXPECT_EQ(laterStart(folder).claim, Claim::HandedOver);
    EXPECT_EQ(silent.state(), QLocalSocket::ConnectedState);
    m_clock->advanceBy(SingleInstance::kRequestLimitMs - 1);
    tanvex::common::coroutines::settle(*m_clock);
    EXPECT_EQ(silent.state(), QLocalSocket::ConnectedState) << "closed before its limit";
    m_clock->advanceBy(1);
    EXPECT_TRUE(processEventsUntil([&] { return silent.state() == QLocalSocket::UnconnectedState; }));
}

// Only a connection of the program's own user is heard (root can reach any socket; here the
// folder lets everyone in).
TEST_F(SingleInstanceTest, AnotherUsersRequestIsNotActedOn)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root, to connect as another user";
    }
    const QString folder = profile("data");
    SingleInstance first(folder);
    ASSERT_EQ(first.claim().claim, Claim::First);
    QSignalSpy asked(&first, &SingleInstance::activationRequested);
    for (const QString& path : {m_root.path(), folder, first.socketPath()}) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0777), 0);
    }

    const int peer = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(peer, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(first.socketPath());
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    // The credentials a connection carries are those of its connect().
    ASSERT_EQ(::seteuid(65534), 0);
    const int connected = ::connect(peer, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_EQ(connected, 0);
    ASSERT_EQ(::write(peer, "activate\n", 9), 9);
    char answer[16];
    ssize_t n = -1;
    int cause = 0;
    ASSERT_TRUE(processEventsUntil([&] {
        n = ::recv(peer, answer, sizeof answer, MSG_DONTWAIT);
        cause = errno;
        return n >= 0 || (cause != EAGAIN && cause != EWOULDBLOCK);
    }));
    // Closed unanswered (reset, as the request was left unread).
    EXPECT_TRUE(n == 0 || (n < 0 && cause == ECONNRESET)) << "answered " << n << " bytes, or " << std::strerror(cause);
    ::close(peer);
    EXPECT_EQ(asked.count(), 0);
}

} // namespace
