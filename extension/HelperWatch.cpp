#include "extension/HelperWatch.h"

#include "extension/CleanUp.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcWatch, "tanvex.extension.watch")

namespace {

// A watch that ended within this long of its start is started again only this long after its end.
constexpr qint64 kRestartPauseMs = 1000;

int g_endPipe[2] = {-1, -1};

void onEndSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_endPipe[1], &c, 1);
}

} // namespace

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
    m_claim.setHeld(wanted());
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

} // namespace tanvex::extension
