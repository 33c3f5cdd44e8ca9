#include "platform/sysext/HelperStarter.h"

#include "common/core/coroutines/Dispatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

Q_LOGGING_CATEGORY(lcHelperStarter, "tanvex.platform.sysext.starter")

namespace tanvex::platform::sysext {

namespace {

struct Probe {
    // Something listens at the socket (also when its backlog is full).
    bool listening = false;
    // The listener's credentials, when the connection went through.
    std::optional<ucred> peer;
};

// Connects to the socket at `path` without waiting, and lets go again.
Probe probe(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof address.sun_path) {
        return {};
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return {};
    }
    // A stopped or hung helper's socket still takes connections (into its backlog; once that is
    // full, EAGAIN); a missing one refuses or is not there. A connection that went through carries
    // the credentials of the process that made the socket listen.
    Probe result;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        result.listening = true;
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer) {
            result.peer = peer;
        }
    } else {
        result.listening = errno == EAGAIN || errno == EINPROGRESS;
    }
    ::close(fd);
    return result;
}

// The name the kernel keeps of a program: the first 15 bytes of its file name.
QByteArray kernelName(const QString& program)
{
    return QFile::encodeName(QFileInfo(program).fileName()).left(15);
}

std::optional<QByteArray> readProcessFile(pid_t pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// The helper process that listens at the socket `socketPath`: the listener by the socket's peer
// credentials, when it runs as root and its program is named `helperName`, by its command line
// and by the kernel. `fallbackProgram` stands for a program its command line names by a relative
// path (relative to a folder the helper was started in). None for anything else, or when /proc
// does not tell.
std::optional<RunningHelper> helperAt(const QString& socketPath, const QString& helperName,
                                      const QString& fallbackProgram)
{
    const std::optional<ucred> peer = probe(socketPath).peer;
    if (!peer || peer->pid <= 0 || peer->uid != 0) {
        return std::nullopt;
    }
    const std::optional<QByteArray> arguments = readProcessFile(peer->pid, "cmdline");
    const std::optional<QByteArray> comm = readProcessFile(peer->pid, "comm");
    if (!arguments || arguments->isEmpty() || !comm) {
        return std::nullopt;
    }
    // Each argument ends with a NUL; the kernel's name, with a line break.
    RunningHelper helper{peer->pid, {}};
    for (const QByteArray& argument : arguments->chopped(arguments->endsWith('\0') ? 1 : 0).split('\0')) {
        helper.commandLine << QFile::decodeName(argument);
    }
    QString& program = helper.commandLine.first();
    if (QFileInfo(program).fileName() != helperName || comm->trimmed() != kernelName(helperName)) {
        return std::nullopt;
    }
    if (QFileInfo(program).isRelative()) {
        program = fallbackProgram;
    }
    return helper;
}

} // namespace

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

QString shellWord(const QString& text)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    if (safe.match(text).hasMatch()) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString commandFor(const QStringList& commandLine, bool root)
{
    QStringList words;
    for (const QString& word : commandLine) {
        words << shellWord(word);
    }
    return (root ? QString() : QStringLiteral("sudo ")) + words.join(QLatin1Char(' '));
}

QString restartCommand(const RunningHelper& helper, bool root)
{
    const QString pid = QString::number(helper.pid);
    // KILL, because a stopped process ends only on it.
    return QStringLiteral("grep -qxF %1 /proc/%2/comm && ")
               .arg(shellWord(QFile::decodeName(kernelName(helper.commandLine.value(0)))), pid) +
           commandFor({QStringLiteral("kill"), QStringLiteral("-KILL"), pid}, root) + QStringLiteral(" && ") +
           commandFor(helper.commandLine, root);
}

SystemdHelperStarter::SystemdHelperStarter(Options options) : m_options(std::move(options))
{
}

bool SystemdHelperStarter::unitInstalled() const
{
    for (const QString& folder : m_options.unitFolders) {
        if (QFileInfo(QDir(folder).filePath(m_options.unit)).isFile()) {
            return true;
        }
    }
    return false;
}

QString SystemdHelperStarter::pkexec() const
{
    if (!m_options.pkexec.isEmpty()) {
        return QFileInfo(m_options.pkexec).isExecutable() ? m_options.pkexec : QString();
    }
    return QStandardPaths::findExecutable(QStringLiteral("pkexec"));
}

QString SystemdHelperStarter::socket() const
{
    const QString chosen = m_options.socket ? m_options.socket() : QString();
    return chosen.isEmpty() ? m_options.defaultSocket : chosen;
}

bool SystemdHelperStarter::listens() const
{
    return probe(socket()).listening;
}

QString SystemdHelperStarter::startCommand() const
{
    QStringList commandLine{m_options.helper, QStringLiteral("--allow-user"), m_options.user};
    if (const QString chosen = m_options.socket ? m_options.socket() : QString(); !chosen.isEmpty()) {
        commandLine << QStringLiteral("--socket") << chosen;
    }
    return commandFor(commandLine, m_options.root);
}

QString SystemdHelperStarter::manualCommand() const
{
    if (unitInstalled()) {
        return commandFor({QStringLiteral("systemctl"), listens() ? QStringLiteral("restart") : QStringLiteral("start"),
                           m_options.unit},
                          m_options.root);
    }
    if (const auto running = helperAt(socket(), QFileInfo(m_options.helper).fileName(), m_options.helper)) {
        return restartCommand(*running, m_options.root);
    }
    return startCommand();
}

void SystemdHelperStarter::start(std::function<void(Outcome)> done)
{
    const QString program = pkexec();
    if (!unitInstalled() || program.isEmpty()) {
        qCInfo(lcHelperStarter).noquote()
            << "the tunnel helper is started by hand:" << (program.isEmpty() ? "no pkexec" : "no unit installed");
        common::coroutines::postToMain([done = std::move(done)]() { done(Outcome::ByHand); });
        return;
    }
    auto* process = new QProcess;
    process->setProgram(program);
    // A unit whose helper listens without answering is running but hangs: started again.
    process->setArguments(
        {QStringLiteral("systemctl"), listens() ? QStringLiteral("restart") : QStringLiteral("start"), m_options.unit});
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->setStandardOutputFile(QProcess::nullDevice());
    auto finish = std::make_shared<std::function<void(Outcome)>>(std::move(done));
    QObject::connect(process, &QProcess::finished, process,
                     [process, finish](int exitCode, QProcess::ExitStatus status) {
                         const bool started = status == QProcess::NormalExit && exitCode == 0;
                         if (!started) {
                             // 126: the password dialog was dismissed; 127: not authorised.
                             qCWarning(lcHelperStarter) << "starting the tunnel helper's unit failed with" << exitCode;
                         }
                         process->deleteLater();
                         if (auto f = std::exchange(*finish, nullptr)) {
                             f(started ? Outcome::Started : Outcome::Failed);
                         }
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, finish](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) {
            return; // a crash also ends in finished
        }
        qCWarning(lcHelperStarter) << "pkexec did not start";
        process->deleteLater();
        if (auto f = std::exchange(*finish, nullptr)) {
            f(Outcome::Failed);
        }
    });
    process->start();
}

} // namespace tanvex::platform::sysext
