#include "platform/sysext/HelperStarter.h"

#include "common/core/coroutines/Dispatch.h"
#include "common/core/utils/files/ProcessStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <dirent.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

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

// The file name of a program named by its path.
QByteArray fileNameOf(const QByteArray& program)
{
    return program.mid(program.lastIndexOf('/') + 1);
}

// The name the kernel keeps of a program: the first 15 bytes of its file name.
QByteArray kernelName(const QByteArray& program)
{
    return fileNameOf(program).left(15);
}

std::optional<QByteArray> readProcessFile(pid_t pid, const char* name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// Whether the process runs with root's effective user id.
bool runsAsRootProcess(pid_t pid)
{
    const std::optional<QByteArray> status = readProcessFile(pid, "status");
    if (!status) {
        return false;
    }
    for (const QByteArray& line : status->split('\n')) {
        if (line.startsWith("Uid:")) {
            const QList<QByteArray> ids = line.mid(4).simplified().split(' ');
            return ids.size() >= 2 && ids[1] == "0";
        }
    }
    return false;
}

// The processes that run now.
std::vector<pid_t> processes()
{
    std::vector<pid_t> pids;
    DIR* proc = ::opendir("/proc");
    if (!proc) {
        return pids;
    }
    while (const dirent* entry = ::readdir(proc)) {
        bool numeric = false;
        const int pid = QByteArray(entry->d_name).toInt(&numeric);
        if (numeric && pid > 0) {
            pids.push_back(pid);
        }
    }
    ::closedir(proc);
    return pids;
}

// The inode of the socket that listens at `path`, as the kernel's socket diagnostics give it: the
// listening Unix sockets with the file each is bound to. (/proc/net/unix names the address a
// socket was bound by, which for the helper is a path through its folder's descriptor.)
std::optional<quint32> listeningSocketInode(const QString& path)
{
    struct stat file{};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0 || !S_ISSOCK(file.st_mode)) {
        return std::nullopt;
    }
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) {
        return std::nullopt;
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct {
        nlmsghdr header;
        unix_diag_req body;
    } request{};
    request.header.nlmsg_len = sizeof request;
    request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    request.body.sdiag_family = AF_UNIX;
    request.body.udiag_states = 1U << TCP_LISTEN;
    request.body.udiag_show = UDIAG_SHOW_VFS;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel) < 0) {
        return std::nullopt;
    }
    // The kernel gives the file's device in its own encoding: major in the high 12 bits.
    const auto sameFile = [&](const unix_diag_vfs& vfs) {
        return vfs.udiag_vfs_ino == quint32(file.st_ino) && (vfs.udiag_vfs_dev >> 20) == major(file.st_dev) &&
               (vfs.udiag_vfs_dev & 0xfffff) == minor(file.st_dev);
    };
    std::optional<quint32> found;
    alignas(nlmsghdr) char buffer[32768];
    while (true) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return std::nullopt;
        }
        for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, n); h = NLMSG_NEXT(h, n)) {
            if (h->nlmsg_type == NLMSG_DONE) {
                return found;
            }
            if (h->nlmsg_type == NLMSG_ERROR || h->nlmsg_len < NLMSG_LENGTH(sizeof(unix_diag_msg))) {
                return std::nullopt;
            }
            const auto* message = static_cast<const unix_diag_msg*>(NLMSG_DATA(h));
            auto length = int(h->nlmsg_len - NLMSG_LENGTH(sizeof *message));
            for (auto* a = reinterpret_cast<rtattr*>(const_cast<unix_diag_msg*>(message) + 1); RTA_OK(a, length);
                 a = RTA_NEXT(a, length)) {
                unix_diag_vfs vfs{};
                if (a->rta_type == UNIX_DIAG_VFS && RTA_PAYLOAD(a) >= sizeof vfs) {
                    std::memcpy(&vfs, RTA_DATA(a), sizeof vfs);
                    if (sameFile(vfs)) {
                        found = message->udiag_ino;
                    }
                }
            }
        }
    }
}

struct Holders {
    std::vector<pid_t> pids;
    // Whether every process's descriptors could be looked at (another user's are root's to see).
    bool lookedEverywhere = true;
};

// The processes that hold the socket `inode` open.
Holders holdersOf(quint32 inode)
{
    Holders holders;
    const QByteArray link = "socket:[" + QByteArray::number(inode) + ']';
    for (const pid_t pid : processes()) {
        const QByteArray folder = "/proc/" + QByteArray::number(pid) + "/fd";
        DIR* fds = ::opendir(folder.constData());
        if (!fds) {
            holders.lookedEverywhere = holders.lookedEverywhere && errno == ENOENT; // ENOENT: it has ended
            continue;
        }
        char target[64];
        while (const dirent* entry = ::readdir(fds)) {
            const ssize_t n = ::readlinkat(::dirfd(fds), entry->d_name, target, sizeof target);
            if (n > 0 && QByteArray(target, n) == link) {
                holders.pids.push_back(pid);
                break;
            }
        }
        ::closedir(fds);
    }
    return holders;
}

// The process `pid` when it is the helper run by root: its program is named `helperName`, by its
// command line and by the kernel. `fallbackProgram` stands for a program its command line names by
// a relative path (relative to a folder the helper was started in).
std::optional<RunningHelper> helperProcess(pid_t pid, const QString& helperName, const QString& fallbackProgram)
{
    if (pid <= 0 || !runsAsRootProcess(pid)) {
        return std::nullopt;
    }
    const std::optional<QByteArray> arguments = readProcessFile(pid, "cmdline");
    const std::optional<QByteArray> comm = readProcessFile(pid, "comm");
    if (!arguments || arguments->isEmpty() || !comm) {
        return std::nullopt;
    }
    // Each argument ends with a NUL; the kernel's name, with a line break. The arguments are kept
    // as the bytes they are: they need not be UTF-8.
    const std::optional<quint64> started = processStartTime(pid);
    if (!started) {
        return std::nullopt;
    }
    RunningHelper helper{pid, arguments->chopped(arguments->endsWith('\0') ? 1 : 0).split('\0'), *started};
    QByteArray& program = helper.commandLine.first();
    const QByteArray name = QFile::encodeName(helperName);
    if (fileNameOf(program) != name || comm->trimmed() != kernelName(name)) {
        return std::nullopt;
    }
    if (!program.startsWith('/')) {
        program = QFile::encodeName(fallbackProgram);
    }
    return helper;
}

// The helper process that listens at the socket `socketPath` (see helperProcess), with the
// listening socket it holds where the kernel's socket diagnostics name it here; none for anything
// else, or when /proc does not tell. It is the socket's peer when a connection goes through; a
// listener whose backlog is full takes none and gives no credentials: then it is the process that
// holds the socket that listens there. Where the descriptors of root's processes cannot be looked
// at from here, it is the one helper that root runs. The command checks again, as root, that the
// number still stands for that process, and that it holds that socket where it is known, before it
// ends it.
std::optional<RunningHelper> helperAt(const QString& socketPath, const QString& helperName,
                                      const QString& fallbackProgram)
{
    const Probe probed = probe(socketPath);
    const std::optional<quint32> inode = probed.listening ? listeningSocketInode(socketPath) : std::nullopt;
    if (probed.peer) {
        auto helper = helperProcess(probed.peer->uid == 0 ? probed.peer->pid : 0, helperName, fallbackProgram);
        if (helper) {
            helper->heldSocket = inode.value_or(0);
        }
        return helper;
    }
    if (!probed.listening) {
        return std::nullopt;
    }
    const Holders holders = inode ? holdersOf(*inode) : Holders{{}, false};
    std::vector<RunningHelper> found;
    for (const pid_t pid : holders.pids) {
        if (auto helper = helperProcess(pid, helperName, fallbackProgram)) {
            found.push_back(std::move(*helper));
        }
    }
    if (inode && holders.pids.empty() && !holders.lookedEverywhere) {
        for (const pid_t pid : processes()) {
            if (auto helper = helperProcess(pid, helperName, fallbackProgram)) {
                found.push_back(std::move(*helper));
            }
        }
    }
    if (found.size() == 1) {
        found.front().heldSocket = *inode;
        return found.front();
    }
    qCWarning(lcHelperStarter).noquote()
        << "the tunnel helper's socket" << socketPath
        << "takes no connections (its backlog is full), and which process holds it cannot be told from here:"
        << (found.empty() ? "no helper of root's is found holding it" : "more than one helper of root's may hold it")
        << "- the command only starts the helper, which refuses while that process listens";
    return std::nullopt;
}

} // namespace

std::optional<quint64> processStartTime(pid_t pid)
{
    return common::utils::processStartTicks(pid);
}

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

QString shellWord(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes) {
        return shellWord(text);
    }
    // Not UTF-8: the ASCII in quotes, every other byte made by printf (none of them is a line
    // break, which the shell would take off the end of what printf gives).
    QString word;
    QByteArray plain;
    const auto flushPlain = [&] {
        if (!plain.isEmpty()) {
            word += shellWord(QString::fromLatin1(plain));
            plain.clear();
        }
    };
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            plain += c;
            continue;
        }
        flushPlain();
        word += QStringLiteral("\"$(printf '\\%1')\"").arg(byte, 3, 8, QLatin1Char('0'));
    }
    flushPlain();
    return word;
}

namespace {
QString commandOf(const QList<QByteArray>& commandLine, bool root)
{
    QStringList words;
    for (const QByteArray& word : commandLine) {
        words << shellWord(word);
    }
    return (root ? QString() : QStringLiteral("sudo ")) + words.join(QLatin1Char(' '));
}
} // namespace

QString commandFor(const QStringList& commandLine, bool root)
{
    QList<QByteArray> bytes;
    for (const QString& word : commandLine) {
        bytes << word.toUtf8();
    }
    return commandOf(bytes, root);
}

QString restartCommand(const RunningHelper& helper, bool root)
{
    // One script, run as root, with the helper's command line as its arguments ($0 the program);
    // each check that fails says why and ends it before anything is killed.
    const QString pid = QString::number(helper.pid);
    const QString proc = QStringLiteral("/proc/") + pid;
    QString script =
        QStringLiteral("refuse() { echo \"$*; the tunnel helper is not restarted\" >&2; exit 1; }; ") +
        // Its start time is the 20th field after the name in parentheses (which may hold anything).
        QStringLiteral("grep -qxF %1 %2/comm && grep -qx \"Uid:[[:space:]]*0[[:space:]]*0[[:space:]]*0[[:space:]]*0\" "
                       "%2/status && [ \"$(sed \"s/^.*) //\" %2/stat | cut -d\" \" -f20)\" = %3 ] || "
                       "refuse \"process %4 is not the helper it was (it has ended)\"; ")
            .arg(shellWord(kernelName(helper.commandLine.value(0))), proc)
            .arg(helper.startTime)
            .arg(pid);
    if (helper.heldSocket != 0) {
        script += QStringLiteral("find %1/fd -lname \"socket:\\[%2\\]\" -print -quit | grep -q . || "
                                 "refuse \"process %3 no longer holds the helper socket\"; ")
                      .arg(proc)
                      .arg(helper.heldSocket)
                      .arg(pid);
    }
    // The program started again is the very file the helper runs, root's, in folders that no other
    // user may change (or only add to, when sticky), run by its own path: no link or folder of
    // another user's could put another file there in the meantime. (By its path alone, it could be
    // another file here: the helper may have been started in another mount namespace.)
    script += QStringLiteral("p=$(readlink -f -- \"$0\") && [ -f \"$p\" ] && [ \"$p\" -ef %1/exe ] || "
                             "refuse \"$0 is not the program that process %2 runs\"; "
                             "f=$p; while :; do [ -n \"$(find \"$f\" -maxdepth 0 -user 0 \\( ! -perm /022 -o -type d "
                             "-perm -1000 \\))\" ] "
                             "|| "
                             "refuse \"$f could be changed by another user than root\"; [ \"$f\" = / ] && break; "
                             "f=$(dirname -- \"$f\"); done; ")
                  .arg(proc, pid);
    // Started here, it runs in this network namespace: a helper of another one is restarted there.
    script += QStringLiteral("[ \"$(readlink %1/ns/net)\" = \"$(readlink /proc/self/ns/net)\" ] || "
                             "refuse \"process %2 runs in another network namespace: run this command in that one\"; "
                             "[ \"$(readlink %1/ns/mnt)\" = \"$(readlink /proc/self/ns/mnt)\" ] || echo \"process "
                             "%2 runs in another mount namespace: the helper is started again in this one\" >&2; ")
                  .arg(proc, pid);
    // KILL, because a stopped process ends only on it. The helper starts once that process has let
    // go of the socket: ended (a zombie holds nothing), within 10 s.
    script += QStringLiteral("kill -KILL %1 && n=0 && while grep -qs \"^State:[[:space:]]*[^Z[:space:]]\" "
                             "%2/status; do n=$((n+1)); [ $n -le 100 ] || refuse \"process %1 did not end within 10 "
                             "s\"; sleep 0.1; done && exec \"$p\" \"$@\"")
                  .arg(pid, proc);
    QList<QByteArray> words{"sh", "-c", script.toUtf8()};
    words += helper.commandLine;
    return commandOf(words, root);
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
