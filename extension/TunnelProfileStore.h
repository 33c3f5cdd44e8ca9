#pragma once

#include "common/core/result/Error.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <optional>

namespace tanvex::extension {

// The profiles the helper keeps, each user's apart: files in a folder only its owner (root) can
// open, each readable and writable by the owner only, named by the user's id ("openvpn-<uid>.conf",
// "ikev2-<uid>.json"). What one user stores is never read for another. Credentials are never
// stored here.
//
// The folder, and every folder on the way to it, is checked when the store is prepared, as the
// socket's folder is: one that another user owns or may write in is refused. The store's own
// reads and writes never follow a link at a profile's name (a link there is replaced, never
// written through).
class TunnelProfileStore final {
public:
    explicit TunnelProfileStore(QString folder);

    // Creates the folder (mode 0700) or tightens an existing one, once it and the folders on the way
    // to it are found to be root's (or the helper's user's) and writable by nobody else.
    [[nodiscard]] common::Result<void> prepare() const;
    // The profiles stored before they were kept per user ("openvpn.conf", "ikev2.json") become
    // `user`'s, where that user has none of its own: for a helper that serves that one user alone.
    // Gives how many were taken over.
    int adoptUnsharedProfiles(uid_t user) const;
    // Whether profiles stored before they were kept per user are there (a helper that serves
    // several users leaves them: whose they were is not known).
    [[nodiscard]] bool holdsUnsharedProfiles() const;
    // Removes what saves of a helper that was killed while it saved left beside the profiles
    // (their temporary files, the helper's user's own), nothing else. Only while no other helper saves
    // here: once this one serves the socket. Gives how many were removed.
    int removeInterruptedSaves() const;

    [[nodiscard]] QString openVpnProfilePath(uid_t user) const;
    [[nodiscard]] bool hasOpenVpnProfile(uid_t user) const;
    [[nodiscard]] common::Result<void> saveOpenVpnProfile(uid_t user, const QByteArray& config) const;
    [[nodiscard]] common::Result<QByteArray> readOpenVpnProfile(uid_t user) const;

    // The IKEv2 system VPN profile of `user`; none when none is stored.
    [[nodiscard]] QString ikev2ProfilePath(uid_t user) const;
    [[nodiscard]] common::Result<std::optional<platform::tunnel::ipc::VpnProfileRecord>> loadIkev2Profile(
        uid_t user) const;
    [[nodiscard]] common::Result<void> saveIkev2Profile(uid_t user,
                                                        const platform::tunnel::ipc::VpnProfileRecord& profile) const;
    [[nodiscard]] common::Result<void> removeIkev2Profile(uid_t user) const;

    [[nodiscard]] const QString& folder() const { return m_folder; }

private:
    [[nodiscard]] common::Result<void> writePrivate(const QString& path, const QByteArray& bytes) const;
    // The file at `path` when it is a regular file (a link there is not followed); none when nothing
    // is there.
    [[nodiscard]] common::Result<std::optional<QByteArray>> readPrivate(const QString& path) const;
    QString m_folder;
};

} // namespace tanvex::extension
