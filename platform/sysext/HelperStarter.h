#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <functional>
#include <optional>

namespace tanvex::platform::sysext {

// Whether this process runs as root.
[[nodiscard]] bool runsAsRoot();

// What "enable the extension" means on Linux: start the packet-tunnel helper. Where the helper's
// systemd unit is installed and polkit's pkexec is there, the unit is started through polkit
// (`pkexec systemctl start <unit>`, the desktop asks for the password); otherwise the user starts
// the helper by hand with the command manualCommand gives.
class HelperStarter {
public:
    enum class Outcome {
        // The unit was started; the helper answers a moment later.
        Started,
        // The start was refused or failed (the password dialog dismissed, no permission, the unit
        // failing).
        Failed,
        // Nothing here starts it: the user runs manualCommand.
        ByHand,
    };

    virtual ~HelperStarter() = default;
    // `done` gets the outcome on the main thread, after this returns.
    virtual void start(std::function<void(Outcome)> done) = 0;
    // The command that starts the helper in a terminal (restarts it, when it listens).
    [[nodiscard]] virtual QString manualCommand() const = 0;
    // Whether a helper listens at the program's socket. Asked once the helper did not answer: a
    // helper that listens then is stopped or hung, not missing.
    [[nodiscard]] virtual bool listens() const = 0;
};

// Over systemd and polkit. With its unit installed (a file of that name in one of `unitFolders`),
// the command by hand is `sudo systemctl start <unit>`; without it, the helper itself as the
// README gives it: `sudo <helper> --allow-user <user>` (with `--socket <path>` when the program
// talks to a socket other than the helper's default). A helper that listens but did not answer
// is restarted: `systemctl restart`, or by hand, the process that serves the program's socket
// killed and started again with the arguments it ran with (found by the socket's peer
// credentials, or, when its backlog is full, as the process that holds the listening socket).
// Nothing else is stopped: a listener that is not our helper run by root, or one whose process
// cannot be told, is left alone (and said so in the log), and the command only starts the helper,
// which refuses while another listens. A user who is root gets the commands without sudo.
class SystemdHelperStarter final : public HelperStarter {
public:
    struct Options {
        QString unit = QStringLiteral("com.corvane.pyrelle.OpenVPN.service");
        QStringList unitFolders = {QStringLiteral("/etc/systemd/system"), QStringLiteral("/run/systemd/system"),
                                   QStringLiteral("/usr/local/lib/systemd/system"),
                                   QStringLiteral("/usr/lib/systemd/system"), QStringLiteral("/lib/systemd/system")};
        // The pkexec program; empty: looked up on PATH.
        QString pkexec;
        // The helper executable, and the socket the program talks to when it is not the helper's
        // default (read when the command is made; empty: the default).
        QString helper;
        std::function<QString()> socket;
        // The helper's default socket (empty: nothing is looked at there).
        QString defaultSocket;
        // The user the helper serves.
        QString user;
        // Whether the user is root already: the commands then have no sudo.
        bool root = runsAsRoot();
    };

    explicit SystemdHelperStarter(Options options);

    void start(std::function<void(Outcome)> done) override;
    [[nodiscard]] QString manualCommand() const override;
    [[nodiscard]] bool listens() const override;

    [[nodiscard]] bool unitInstalled() const;

private:
    [[nodiscard]] QString pkexec() const;
    [[nodiscard]] QString socket() const;
    [[nodiscard]] QString startCommand() const;

    Options m_options;
};

// `text` as one word for a POSIX shell: as it is when it holds only safe characters, else in single
// quotes.
[[nodiscard]] QString shellWord(const QString& text);
// `bytes` as one word for a POSIX shell that gives the program these very bytes: UTF-8 as the
// text's word; other bytes (an argument need not be UTF-8) made by printf where they are not ASCII.
[[nodiscard]] QString shellWord(const QByteArray& bytes);

// A helper process, as the command that restarts it needs it.
struct RunningHelper {
    pid_t pid = 0;
    // Its command line, the program (by an absolute path) first: the bytes the kernel keeps.
    QList<QByteArray> commandLine;
    // When the process started, in clock ticks after boot (as /proc/<pid>/stat gives it): the
    // number stands for this process only while a process of that start runs under it.
    quint64 startTime = 0;
    // The listening socket (its inode) that the process must still hold when the command runs; 0
    // where the kernel's socket diagnostics cannot name it from here (the socket belongs to another
    // network namespace).
    quint32 heldSocket = 0;
};

// When the process `pid` started (see RunningHelper::startTime); none when it does not run.
[[nodiscard]] std::optional<quint64> processStartTime(pid_t pid);

// `commandLine` as a terminal command: each word quoted for the shell, through sudo unless `root`.
[[nodiscard]] QString commandFor(const QStringList& commandLine, bool root);

// The command that kills `helper` and starts it again with its command line: one script run as
// root. The kill happens only while its number still stands for that process (a command run late
// may find it taken by another process, or by none): a process of its start time, root's (every one
// of its user ids), that bears the helper's name and, with `heldSocket`, still holds that socket.
// What starts again is the very program the process runs (the file its command line names must be
// that one, reached through folders and links only root may change; it is run by the path they
// lead to), and only in the process's network namespace (a helper of another namespace is left, and
// the command says to run it there; one of another mount namespace is started in this one, and the
// command says so). Each refusal says why. The start follows only once the killed process has let
// go of its socket (within 10 s).
[[nodiscard]] QString restartCommand(const RunningHelper& helper, bool root);

} // namespace tanvex::platform::sysext
