/*
 * Starts a second process that stays behind when the helper dies and clears the helper's IKEv2
 * connection. In the helper, setWatching starts that process and stop kills it; runIkev2Guardian
 * is what the process itself runs. There SIGTERM becomes a byte in a socket pair, a notifier turns
 * the byte into an event, and the event asks the IKEv2 service to stop; its answer, or a time
 * limit, ends the process.
 */
#include "extension/Ikev2Guardian.h"

#include "extension/Ikev2ProfileService.h"
#include "extension/TunnelProfileStore.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tanvex::extension {

Q_LOGGING_CATEGORY(lcGuardian, "tanvex.extension.ikev2")

namespace {

// How long taking the connection out of charon may take before the watch gives up.
constexpr int kEndLimitMs = 10000;

int g_endPipe[2] = {-1, -1};

// A signal handler may only make async-signal-safe calls, so it writes one byte and leaves the Qt
// work to the event loop.
void onEndSignal(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_endPipe[1], &c, 1);
}

} // namespace

Ikev2Guardian::Ikev2Guardian(QString program, QStringList arguments)
    : m_program(std::move(program)), m_arguments(std::move(arguments))
{
}

Ikev2Guardian::~Ikev2Guardian()
{
    stop();
}

void Ikev2Guardian::setWatching(bool watching)
{
    if (!watching) {
        stop();
        return;
    }
    if (m_process) {
        return;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    m_process->setArguments(m_arguments + QStringList{QStringLiteral("--end-ikev2-of"),
                                                      QString::number(QCoreApplication::applicationPid())});
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setStandardInputFile(QProcess::nullDevice());
    // Told by the kernel when the helper ends, however it ends.
    m_process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process->start();
}

void Ikev2Guardian::stop()
{
    if (!m_process) {
        return;
    }
    // Killed, it does nothing: the helper took the connection out itself, or will.
    if (m_process->state() != QProcess::NotRunning) {
        // SIGKILL and not SIGTERM: the watch takes SIGTERM as the helper's end and would take the
        // connection out.
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    m_process.reset();
}

int runIkev2Guardian(const HelperOptions& options, pid_t parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_endPipe) != 0) {
        return 1;
    }
    std::signal(SIGTERM, onEndSignal);
    std::signal(SIGINT, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    TunnelProfileStore store(options.stateFolder);
    std::unique_ptr<Ikev2ProfileService> ikev2;
    const auto end = [&]() {
        // The signal and the parent check below can both lead here; the second call finds the
        // service made and returns.
        if (ikev2) {
            return;
        }
        qCWarning(lcGuardian) << "the helper that started the IKEv2 connection has ended: taking it out of charon";
        ikev2 = std::make_unique<Ikev2ProfileService>(store, options.viciSocket, options.caBundle);
        ikev2->clearLeftovers();
        ikev2->stop(std::nullopt, [](auto) { QCoreApplication::quit(); });
        QTimer::singleShot(kEndLimitMs, QCoreApplication::instance(), [] { QCoreApplication::exit(1); });
    };
    QSocketNotifier notifier(g_endPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, QCoreApplication::instance(), [&]() {
        char c;
        [[maybe_unused]] auto n = ::read(g_endPipe[0], &c, 1);
        end();
    });
    // The helper may have ended before the signal was asked for.
    if (::getppid() != parent) {
        // Queued so that it runs inside exec(), where quit() takes effect. With `parent` 4100 and
        // that helper already gone, getppid() gives the adopting process instead of 4100.
        QMetaObject::invokeMethod(QCoreApplication::instance(), end, Qt::QueuedConnection);
    }
    return QCoreApplication::exec();
}

} // namespace tanvex::extension
