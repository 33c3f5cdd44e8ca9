#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace tanvex::shell {

// One program per user and profile. The first start over a profile (its data folder) listens on
// the profile's socket, "instance-<uid>.sock" in the data folder (private to its user; in the
// user's runtime folder, named after the profile, when that path is too long for a socket; when
// that one is too long as well, in the data folder again, through the process's descriptor of
// it, never by a relative name); a
// later start of the same user over the same profile hands over to it: the running program
// brings its window to the front, and the later start ends. Another profile or another user has
// another socket, and runs beside it.
//
// What a start does (claim) runs under an exclusive lock in the data folder ("instance-<uid>.lock",
// a utils::ExclusiveLock), so of two starts at the same moment one listens and the other hands over:
// the socket answers, or nothing listens there and this start listens itself. The lock is waited
// for at most kLockWaitMs (a start that holds it longer hangs): then this start runs without the
// check, and says so. A socket whose program was killed answers nothing (it refuses): it is taken
// over. A socket that is there and cannot be reached otherwise (a program that does not accept)
// is not taken away. A listener that is not this user's (SO_PEERCRED) is sent nothing.
//
// The running program acts only on a connection of its own user that sends kActivationRequest
// and nothing else, within kRequestLimitMs (on the kit's clock); anything else is closed
// unanswered.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    // What a later start sends, and what the running program answers once it has acted on it.
    static constexpr QByteArrayView kActivationRequest = "activate\n";
    static constexpr QByteArrayView kActivationReply = "activated\n";
    // How long the running program gives a connection to say what it wants.
    static constexpr qint64 kRequestLimitMs = 5000;
    // How long a later start waits to reach the running program, and then for its answer.
    static constexpr int kReplyLimitMs = 10000;
    // How long a start waits for another start over the profile to end its claim.
    static constexpr qint64 kLockWaitMs = 10000;

    enum class Claim {
        First, // this start is the profile's program: it listens for later ones
        HandedOver, // the running program was asked to bring its window to the front
        Unanswered, // a program runs over the profile and could not be reached or did not answer
    };
    struct Outcome {
        Claim claim;
        // What to log: why the start ends, or why it runs without the socket (else empty).
        QString line;
    };

    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr, qint64 lockWaitMs = kLockWaitMs);
    ~SingleInstance() override;

    [[nodiscard]] Outcome claim();

    [[nodiscard]] const QString& socketPath() const { return m_socketPath; }
    // The socket of the profile whose data folder is `dataFolder`, for the running user; empty
    // when neither that folder nor the runtime folder gives an address short enough.
    [[nodiscard]] static QString socketPathFor(const QString& dataFolder);

Q_SIGNALS:
    // A later start asked for the window.
    void activationRequested();

private:
    Outcome handOver(QLocalSocket& socket);
    void serve(QLocalSocket* connection);

    const QString m_lockPath;
    QString m_socketPath;
    const qint64 m_lockWaitMs;
    // The data folder, when the socket is reached through it (else -1).
    int m_folder = -1;
    QLocalServer* m_server = nullptr;
};

} // namespace tanvex::shell
