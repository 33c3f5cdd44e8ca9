#include "extension/TunnelProfileStore.h"

#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"
#include "platform/tunnel/TunnelMessageCodec.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <sys/stat.h>

namespace tanvex::extension {

using common::ErrorKind;
namespace ipc = platform::tunnel::ipc;

namespace {
Q_LOGGING_CATEGORY(lcStore, "tanvex.extension.store")
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
} // namespace

TunnelProfileStore::TunnelProfileStore(QString folder) : m_folder(std::move(folder))
{
}

common::Result<void> TunnelProfileStore::prepare() const
{
    if (!QDir().mkpath(m_folder)) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot create the profile folder %1").arg(m_folder));
    }
    if (::chmod(QFile::encodeName(m_folder).constData(), 0700) != 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot restrict the profile folder %1").arg(m_folder));
    }
    return {};
}

int TunnelProfileStore::removeInterruptedSaves() const
{
    static const QRegularExpression profiles(QStringLiteral("openvpn\\.conf|ikev2\\.json"));
    const int removed = common::utils::removeInterruptedWrites(m_folder, profiles);
    if (removed > 0) {
        qCInfo(lcStore).noquote() << "removed" << removed << "files of interrupted profile saves in" << m_folder;
    }
    return removed;
}

QString TunnelProfileStore::openVpnProfilePath() const
{
    return m_folder + QStringLiteral("/openvpn.conf");
}

bool TunnelProfileStore::hasOpenVpnProfile() const
{
    return QFile::exists(openVpnProfilePath());
}

common::Result<void> TunnelProfileStore::writePrivate(const QString& path, const QByteArray& bytes) const
{
    // The owner's only from its creation on, and in place whole or not at all: a full disk leaves
    // the stored profile as it was.
    const common::Result<void> written = common::utils::writeWholeFile(path, bytes, {kOwnerOnly});
    if (!written) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot write %1: %2").arg(path, written.error().message),
                               written.error().code);
    }
    return {};
}

common::Result<void> TunnelProfileStore::saveOpenVpnProfile(const QByteArray& config) const
{
    return writePrivate(openVpnProfilePath(), config);
}

common::Result<QByteArray> TunnelProfileStore::readOpenVpnProfile() const
{
    QFile file(openVpnProfilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    }
    return file.readAll();
}

// The IKEv2 profile is kept as the profileSave message that stored it.
common::Result<std::optional<ipc::VpnProfileRecord>> TunnelProfileStore::loadIkev2Profile() const
{
    QFile file(m_folder + QStringLiteral("/ikev2.json"));
    if (!file.exists()) {
        return std::optional<ipc::VpnProfileRecord>();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    }
    auto decoded = ipc::decodeClientMessage(file.readAll());
    if (!decoded) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("the stored IKEv2 profile is damaged: %1").arg(decoded.error().message));
    }
    const auto* saved = std::get_if<ipc::ProfileSaveRequest>(&decoded->message);
    if (!saved) {
        return common::failure(ErrorKind::Io, QStringLiteral("the stored IKEv2 profile is damaged"));
    }
    return std::optional<ipc::VpnProfileRecord>(saved->profile);
}

common::Result<void> TunnelProfileStore::saveIkev2Profile(const ipc::VpnProfileRecord& profile) const
{
    return writePrivate(m_folder + QStringLiteral("/ikev2.json"),
                        ipc::encodeMessage(ipc::ClientEnvelope{0, ipc::ProfileSaveRequest{profile}}));
}

common::Result<void> TunnelProfileStore::removeIkev2Profile() const
{
    QFile file(m_folder + QStringLiteral("/ikev2.json"));
    if (file.exists() && !file.remove()) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot remove %1: %2").arg(file.fileName(), file.errorString()));
    }
    return {};
}

} // namespace tanvex::extension
