#include "extension/CleanUp.h"

#include "extension/ikev2/Ikev2ProfileService.h"
#include "extension/PacketTunnelProvider.h"
#include "extension/SocketFolder.h"
#include "extension/TunnelProfileStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcWatch, "tanvex.extension.watch")

namespace {

// The folder of openvpn's management sockets: root's alone.
constexpr SocketFolder::Use kRunFolder{"the run folder", "openvpn's management sockets", 0700};

// How long taking the connection out of charon may take before the clean-up gives up.
constexpr int kEndLimitMs = 10000;

// A watch that ended within this long of its start is started again only this long after its end.
constexpr qint64 kRestartPauseMs = 1000;

int g_endPipe[2] = {-1, -1};

void onEndSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_endPipe[1], &c, 1);
}

// One clean-up, from the socket's claim to charon's last answer; the program exits with its status.
class CleanUp final {
public:
    explicit CleanUp(const HelperOptions& options) : m_options(options), m_store(options.stateFolder) {}

    // Gives the exit status when it ends at once; none when it is under way (the program then exits
    // with its status once it is done).
    std::optional<int> start(std::optional<pid_t> ended)
    {
        const QFileInfo socket(m_options.socketPath);
        auto folder = SocketFolder::open(socket.absolutePath());
        if (!folder) {
            return refuse(folder.error().message);
        }
        m_folder.emplace(std::move(*folder));
        // Held to the end: a helper that starts meanwhile waits, and finds nothing left.
        auto claim = m_folder->claim(QFile::encodeName(socket.fileName()));
        if (!claim) {
            return refuse(claim.error().message);
        }
        m_claim.emplace(std::move(*claim));
        const auto listener = m_folder->listenerAt(*m_claim);
        if (!listener) {
            return refuse(QStringLiteral("cannot tell whether a helper serves %1 (%2)")
                              .arg(m_options.socketPath, listener.error().message));
        }
        if (*listener) {
            std::fprintf(stderr, "a helper serves %s (%s): what is in place is its own, and nothing is cleaned up\n",
                         qPrintable(m_options.socketPath), qPrintable(**listener));
            return kExitServedElsewhere;
        }
        if (auto ok = prepareFolders(m_store, m_options.runFolder); !ok) {
            return refuse(ok.error().message);
        }
        OpenVpnSettings settings;
        settings.program = m_options.openvpnProgram;
        settings.runFolder = m_options.runFolder;
        m_provider = std::make_unique<PacketTunnelProvider>(m_store, settings);
        m_ikev2 = std::make_unique<Ikev2ProfileService>(m_store, m_options.viciSocket, m_options.caBundle);
        clearLeftovers(*m_ikev2, *m_provider, m_store, m_options.runFolder, ended);
        m_ikev2->stop(std::nullopt, [](auto) { QCoreApplication::exit(0); });
        QTimer::singleShot(kEndLimitMs, QCoreApplication::instance(), [] {
            qCWarning(lcWatch) << "charon did not answer in time: what the helper left there may stay";
            QCoreApplication::exit(1);
        });
        return std::nullopt;
    }

private:
    static int refuse(const QString& why)
    {
        std::fprintf(stderr, "nothing is cleaned up: %s\n", qPrintable(why));
        return 1;
    }

    const HelperOptions& m_options;
    TunnelProfileStore m_store;
    std::optional<SocketFolder> m_folder;
    std::optional<SocketFolder::Claim> m_claim;
    std::unique_ptr<PacketTunnelProvider> m_provider;
    std::unique_ptr<Ikev2ProfileService> m_ikev2;
};

} // namespace

common::Result<void> prepareFolders(const TunnelProfileStore& store, const QString& runFolder)
{
    if (auto ok = store.prepare(); !ok) {
        return ok;
    }
    auto run = SocketFolder::open(runFolder, kRunFolder);
    if (!run) {
        return common::failure(run.error());
    }
    if (::fchmod(run->descriptor(), 0700) != 0) {
        return common::failure(common::ErrorKind::Io,
                               QStringLiteral("cannot restrict the run folder %1").arg(runFolder));
    }
    return {};
}

void clearLeftovers(Ikev2ProfileService& ikev2, OpenVPNPacketTunnelProvider& provider, const TunnelProfileStore& store,
                    const QString& runFolder, std::optional<pid_t> ended)
{
    ikev2.clearLeftovers();
    provider.clearNetworkLeftovers();
    store.removeInterruptedSaves();
    removeLeftRunFiles(runFolder, ended);
}

HelperWatch::HelperWatch(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments)), m_clock(common::coroutines::clockPtr())
{
}

HelperWatch::~HelperWatch()
{
    m_openVpn = false;
    m_ikev2 = false;
    stop();
}

void HelperWatch::setInPlace(Tunnel tunnel, bool inPlace)
{
    (tunnel == Tunnel::OpenVpn ? m_openVpn : m_ikev2) = inPlace;
    if (!wanted()) {
        stop();
    } else if (!m_process && !m_restart) {
        start();
    }
}

qint64 HelperWatch::processId() const
{
    return m_process ? m_process->processId() : 0;
}

void HelperWatch::start()
{
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    m_process->setArguments(m_arguments + QStringList{QStringLiteral("--clean-up-after"),
                                                      QString::number(QCoreApplication::applicationPid())});
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Told by the kernel when the helper ends, however it ends. The signal stays blocked until the
    // watch takes it (catchWatchEndSignal): one that comes before, while the program loads, waits.
    m_process->setChildProcessModifier([] {
        sigset_t end;
        ::sigemptyset(&end);
        ::sigaddset(&end, SIGTERM);
        ::sigprocmask(SIG_BLOCK, &end, nullptr);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    QProcess* process = m_process.get();
    QObject::connect(process, &QProcess::finished, process, [this] { ended(); });
    QObject::connect(process, &QProcess::errorOccurred, process, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ended();
        }
    });
    m_startedMs = m_clock->monotonicMs();
    m_process->start();
}

void HelperWatch::stop()
{
    if (m_restart) {
        m_clock->cancelTimer(*m_restart);
        m_restart.reset();
    }
    if (!m_process) {
        return;
    }
    // Killed, it does nothing: the helper took its tunnels out itself, or will.
    QObject::disconnect(m_process.get(), nullptr, nullptr, nullptr);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    m_process.reset();
}

void HelperWatch::ended()
{
    // Called by the process itself: it goes from the event loop.
    const qint64 lived = m_clock->monotonicMs() - m_startedMs;
    QObject::disconnect(m_process.get(), nullptr, nullptr, nullptr);
    m_process.release()->deleteLater();
    if (!wanted()) {
        return;
    }
    qCWarning(lcWatch) << "the helper's watch ended while a tunnel is in place: starting it again";
    m_restart = m_clock->startTimer(lived < kRestartPauseMs ? kRestartPauseMs : 0, [this] {
        m_restart.reset();
        if (wanted() && !m_process) {
            start();
        }
    });
}

bool catchWatchEndSignal()
{
    if (g_endPipe[0] >= 0) {
        return true;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_endPipe) != 0) {
        return false;
    }
    struct sigaction action{};
    action.sa_handler = onEndSignal;
    ::sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGHUP, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    // The helper starts its watch with the signal blocked: one that came meanwhile is taken now.
    sigset_t end;
    ::sigemptyset(&end);
    ::sigaddset(&end, SIGTERM);
    ::sigprocmask(SIG_UNBLOCK, &end, nullptr);
    return true;
}

int runHelperWatch(const HelperOptions& options, pid_t helper)
{
    if (!catchWatchEndSignal()) {
        return 1;
    }
    CleanUp cleanUp(options);
    bool cleaning = false;
    const auto end = [&]() {
        if (std::exchange(cleaning, true)) {
            return;
        }
        qCWarning(lcWatch).noquote() << QStringLiteral("the helper %1 has ended: taking out what it left").arg(helper);
        if (const auto status = cleanUp.start(helper)) {
            QCoreApplication::exit(*status);
        }
    };
    QSocketNotifier notifier(g_endPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, QCoreApplication::instance(), [&]() {
        char c;
        while (::read(g_endPipe[0], &c, 1) > 0) {
        }
        end();
    });
    // The helper may have ended before the kernel was asked to tell (its watch is then another's
    // child).
    if (::getppid() != helper) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), end, Qt::QueuedConnection);
    }
    return QCoreApplication::exec();
}

int runCleanUp(const HelperOptions& options)
{
    CleanUp cleanUp(options);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&cleanUp] {
            if (const auto status = cleanUp.start(std::nullopt)) {
                QCoreApplication::exit(*status);
            }
        },
        Qt::QueuedConnection);
    return QCoreApplication::exec();
}

} // namespace tanvex::extension
