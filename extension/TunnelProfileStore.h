#pragma once

#include "common/core/result/Error.h"
#include "platform/tunnel/TunnelMessages.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tanvex::extension {

// The profiles the helper keeps: files in a folder only its owner (root) can open, each
// readable and writable by the owner only. Credentials are never stored here.
class TunnelProfileStore final {
public:
    explicit TunnelProfileStore(QString folder);

    // Creates the folder (mode 0700) or tightens an existing one.
    [[nodiscard]] common::Result<void> prepare() const;
    // Removes what saves of a helper that was killed while it saved left beside the profiles
    // (their temporary files, the helper's user's own), nothing else. Only while no other helper saves
    // here: once this one serves the socket. Gives how many were removed.
    int removeInterruptedSaves() const;

    [[nodiscard]] QString openVpnProfilePath() const;
    [[nodiscard]] bool hasOpenVpnProfile() const;
    [[nodiscard]] common::Result<void> saveOpenVpnProfile(const QByteArray& config) const;
    [[nodiscard]] common::Result<QByteArray> readOpenVpnProfile() const;

    // The IKEv2 system VPN profile; none when none is stored.
    [[nodiscard]] common::Result<std::optional<platform::tunnel::ipc::VpnProfileRecord>> loadIkev2Profile() const;
    [[nodiscard]] common::Result<void> saveIkev2Profile(const platform::tunnel::ipc::VpnProfileRecord& profile) const;
    [[nodiscard]] common::Result<void> removeIkev2Profile() const;

    [[nodiscard]] const QString& folder() const { return m_folder; }

private:
    [[nodiscard]] common::Result<void> writePrivate(const QString& path, const QByteArray& bytes) const;
    QString m_folder;
};

} // namespace tanvex::extension
