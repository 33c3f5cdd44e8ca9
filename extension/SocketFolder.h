#pragma once

#include "common/core/result/Error.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <optional>
#include <utility>
#include <sys/types.h>

namespace tanvex::extension {

// The folder the helper's socket is made in, open, and checked on the whole way from "/": each
// folder on the way belongs to root or the helper's user and nobody else may write in it, unless
// it is sticky (as /tmp: others may add entries there, but not move or remove ours); a link on
// the way is followed only where it lies in such a folder and belongs to root or the helper's
// user (in a sticky folder, a link's owner may replace it at will). The folder itself (created when
// missing, as are those on the way: reachable by everyone, writable by the helper's user only)
// must belong to the helper's user and be writable by nobody else, and may not be a link:
// whoever may write in it could swap the socket for a link before its owner is set.
//
// The socket is bound in, and removed from, the folder that was opened, through its descriptor,
// so a folder or link on the way that is moved or swapped after the check cannot redirect either.
//
// Helpers that start at once on one path take turns: each claims the name (an exclusive lock on
// "<name>.lock" beside it) before it looks whether something listens there and binds, and holds
// the claim until its socket listens. The one that comes second finds the first one listening.
class SocketFolder final {
public:
    // The exclusive claim on a name of the folder, held while it lives.
    class Claim {
    public:
        Claim(Claim&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)), m_name(std::move(other.m_name)) {}
        Claim& operator=(Claim&&) = delete;
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;
        ~Claim();

    private:
        friend class SocketFolder;
        Claim(int fd, QByteArray name) : m_fd(fd), m_name(std::move(name)) {}
        int m_fd = -1;
        QByteArray m_name;
    };

    // A node of the file system: the socket one helper bound, told apart from one bound at the
    // same name by another.
    struct Node {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Node&) const = default;
    };
    // The error code (Error::code) of a bind refused because something listens at the name.
    static constexpr int kServedElsewhere = EADDRINUSE;

    // What a folder checked this way holds: how its refusals name it and what it is for, and the
    // mode it is made with when it is missing (the folders made on the way to it get 0755).
    struct Use {
        const char* folder; // "the socket's folder"
        const char* holds; // "the socket"
        mode_t mode;
    };
    static constexpr Use kSocket{"the socket's folder", "the socket", 0755};

    [[nodiscard]] static common::Result<SocketFolder> open(const QString& folder) { return open(folder, kSocket); }
    // A folder of the helper's other than the socket's (its profiles, its private sockets), checked
    // the same way.
    [[nodiscard]] static common::Result<SocketFolder> open(const QString& folder, const Use& use);

    SocketFolder(SocketFolder&& other) noexcept;
    SocketFolder& operator=(SocketFolder&& other) noexcept;
    SocketFolder(const SocketFolder&) = delete;
    SocketFolder& operator=(const SocketFolder&) = delete;
    ~SocketFolder();

    // Claims `name` (waiting while another helper holds the claim): bind it, and make the socket
    // listen, before the claim ends. The lock file is the helper's user's alone (mode 0600); one of
    // another kind or owner at its name is refused.
    [[nodiscard]] common::Result<Claim> claim(const QByteArray& name) const;
    // Binds the Unix socket `socketFd` to the claimed name in this folder and gives the node it
    // made. An entry of that name that nothing listens at is removed first (a socket an earlier run
    // left, which refuses connections, or a file or link put there); a socket that something
    // listens at (also one whose backlog is full) is left as it is and the bind refused, with the
    // code kServedElsewhere: another helper serves it. A socket whose state cannot be told (its
    // connect fails otherwise, as another program's datagram socket does) is left as it is too,
    // and the bind refused with the reason.
    [[nodiscard]] common::Result<Node> bind(const Claim& claim, int socketFd) const;
    // Whether something listens at the claimed name, as bind() would find it: what listens (a
    // value), none when nothing does, or an error when that cannot be told.
    [[nodiscard]] common::Result<std::optional<QString>> listenerAt(const Claim& claim) const
    {
        return listenerAt(claim.m_name);
    }
    // Removes the entry `name` of this folder while it is `node`: a socket that another has bound
    // at that name since is left alone.
    void remove(const QByteArray& name, Node node) const;

    // Whether the peer of the connected socket `fd` is the look of a helper that starts whether one
    // serves the name already (bind's, before it binds): its socket is bound to an address of our
    // own. Only a peer of the helper's user could be one.
    [[nodiscard]] static bool isAnotherHelpersLook(int fd);

    [[nodiscard]] int descriptor() const { return m_fd; }
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    // The address by which `name` in this folder is reached: through the folder's descriptor.
    [[nodiscard]] QByteArray addressOf(const QByteArray& name) const;
    // Why `name` may not be bound over: something listens at it (a value), or what is there cannot
    // be told from a socket left behind (an error). None when nothing is there, or nothing listens.
    [[nodiscard]] common::Result<std::optional<QString>> listenerAt(const QByteArray& name) const;

    SocketFolder(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd = -1;
    QString m_path;
};

} // namespace tanvex::extension
