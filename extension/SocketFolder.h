#pragma once

#include "common/core/result/Error.h"

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <optional>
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
class SocketFolder final {
public:
    // A node of the file system: the socket one helper bound, told apart from one bound at the
    // same name by another.
    struct Node {
        dev_t device = 0;
        ino_t inode = 0;
        bool operator==(const Node&) const = default;
    };
    // The error code (Error::code) of a bind refused because something listens at the name.
    static constexpr int kServedElsewhere = EADDRINUSE;

    [[nodiscard]] static common::Result<SocketFolder> open(const QString& folder);

    SocketFolder(SocketFolder&& other) noexcept;
    SocketFolder& operator=(SocketFolder&& other) noexcept;
    SocketFolder(const SocketFolder&) = delete;
    SocketFolder& operator=(const SocketFolder&) = delete;
    ~SocketFolder();

    // Binds the Unix socket `socketFd` to `name` in this folder and gives the node it made. An
    // entry of that name that nothing listens at is removed first (a socket an earlier run left,
    // or a link put there); a socket that something listens at (also one whose backlog is full) is
    // left as it is and the bind refused, with the code kServedElsewhere: another helper serves it.
    [[nodiscard]] common::Result<Node> bind(int socketFd, const QByteArray& name) const;
    // Removes the entry `name` of this folder while it is `node`: a socket that another has bound
    // at that name since is left alone.
    void remove(const QByteArray& name, Node node) const;

    [[nodiscard]] int descriptor() const { return m_fd; }
    [[nodiscard]] const QString& path() const { return m_path; }

private:
    // The address by which `name` in this folder is reached: through the folder's descriptor.
    [[nodiscard]] QByteArray addressOf(const QByteArray& name) const;
    // Why `name` may not be bound over: something listens at it. None when nothing does.
    [[nodiscard]] std::optional<QString> listenerAt(const QByteArray& name) const;

    SocketFolder(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}

    int m_fd = -1;
    QString m_path;
};

} // namespace tanvex::extension
