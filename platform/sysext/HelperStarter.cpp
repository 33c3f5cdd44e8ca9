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

Q_LOGGING_CATEGORY(lcHelperStarter, "tanvex.platform.sysext.starter")

namespace tanvex::platform::sysext {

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
    const QByteArray path = QFile::encodeName(socket());
    sockaddr_un address{};
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof address.sun_path) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // A stopped or hung helper's socket still takes connections (into its backlog; once that is
    // full, EAGAIN); a missing one refuses or is not there.
    const int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const bool listening = connected == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return listening;
}

QString SystemdHelperStarter::manualCommand() const
{
    const bool hangs = listens();
    if (unitInstalled()) {
        return (hangs ? QStringLiteral("sudo systemctl restart ") : QStringLiteral("sudo systemctl start ")) +
               shellWord(m_options.unit);
    }
    QString command = QStringLiteral("sudo ") + shellWord(m_options.helper) + QStringLiteral(" --allow-user ") +
                      shellWord(m_options.user);
    if (const QString chosen = m_options.socket ? m_options.socket() : QString(); !chosen.isEmpty()) {
        command += QStringLiteral(" --socket ") + shellWord(chosen);
    }
    if (hangs) {
        // The helper's processes by their name, whatever path started them; the kernel keeps the
        // first 15 bytes of it. KILL, because a stopped process ends only on it.
        const QString name = QFileInfo(m_options.helper).fileName().left(15);
        command = QStringLiteral("sudo pkill -KILL -x ") + shellWord(name) + QStringLiteral("; ") + command;
    }
    return command;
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
    process->setArguments({QStringLiteral("systemctl"), listens() ? QStringLiteral("restart") : QStringLiteral("start"),
                           m_options.unit});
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
