/*
 * Stores VPN profiles as files whose names carry the user's id, in a folder that prepare() creates
 * or restricts and that has to be ready before the first save. The two formats share one path for
 * data: a save builds the user's path and hands the bytes to writePrivate(), a load goes through
 * readPrivate(), which tells "nothing there" from a failure. OpenVPN configurations are kept as
 * raw bytes, while IKEv2 profiles pass through the helper's message codec. The object holds no
 * state but the folder's path, so each call works on what is on disk at that moment.
 */
#include "extension/TunnelProfileStore.h"

#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"
#include "extension/SocketFolder.h"
#include "platform/tunnel/TunnelMessageCodec.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::extension {

using common::ErrorKind;
namespace ipc = platform::tunnel::ipc;

namespace {
Q_LOGGING_CATEGORY(lcStore, "tanvex.extension.store")
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr SocketFolder::Use kProfiles{"the profile folder", "the profiles", 0700};

// The names the profiles had before each user's were kept apart.
constexpr const char* kUnsharedOpenVpn = "openvpn.conf";
constexpr const char* kUnsharedIkev2 = "ikev2.json";

// Takes the error number instead of reading errno, so that a caller can also name an error that no
// system call has just set, as readOpenVpnProfile() does with ENOENT.
QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}
} // namespace

TunnelProfileStore::TunnelProfileStore(QString folder) : m_folder(std::move(folder))
{
}

common::Result<void> TunnelProfileStore::prepare() const
{
    // Kept in a local until the end, because the fchmod below needs the descriptor it owns. The
    // other methods go by the path again.
    auto folder = SocketFolder::open(m_folder, kProfiles);
    if (!folder) {
        return common::failure(folder.error());
    }
    // Through the folder that was checked: 0700 also when it was there with more.
    if (::fchmod(folder->descriptor(), 0700) != 0) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot restrict the profile folder %1").arg(m_folder));
    }
    return {};
}

int TunnelProfileStore::adoptUnsharedProfiles(uid_t user) const
{
    const std::pair<const char*, QString> profiles[] = {{kUnsharedOpenVpn, openVpnProfilePath(user)},
                                                        {kUnsharedIkev2, ikev2ProfilePath(user)}};
    int adopted = 0;
    for (const auto& [unshared, own] : profiles) {
        const QByteArray from = QFile::encodeName(QDir(m_folder).filePath(QLatin1String(unshared)));
        const QByteArray to = QFile::encodeName(own);
        // The second lstat uses it only as a place to write to: whatever stands at the user's own
        // name, even a link, counts as taken.
        struct stat st{};
        // Only a file (a link is nobody's profile), and only for a user who has none of its own.
        if (::lstat(from.constData(), &st) != 0 || !S_ISREG(st.st_mode) || ::lstat(to.constData(), &st) == 0) {
            continue;
        }
        // Within one folder a rename changes the name in one step and leaves content and mode
        // alone: for uid 1000, openvpn.conf becomes openvpn-1000.conf. It would replace an
        // existing target without asking, hence the check before it.
        if (::rename(from.constData(), to.constData()) != 0) {
            qCWarning(lcStore).noquote() << "cannot make" << QFile::decodeName(from) << "the profile of uid" << user
                                         << "-" << systemError(errno);
            // The two profiles are independent: one that fails is not counted and does not keep
            // the other from being taken over.
            continue;
        }
        ++adopted;
    }
    if (adopted > 0) {
        qCInfo(lcStore).noquote() << "the profiles stored before each user's were kept apart are now those of uid"
                                  << user << "(the one user the helper serves)";
    }
    return adopted;
}

bool TunnelProfileStore::holdsUnsharedProfiles() const
{
    struct stat st{};
    for (const char* name : {kUnsharedOpenVpn, kUnsharedIkev2}) {
        // Any entry at the name counts, also a link or one that adoptUnsharedProfiles() passed
        // over, so this can still be true after an adoption.
        if (::lstat(QFile::encodeName(QDir(m_folder).filePath(QLatin1String(name))).constData(), &st) == 0) {
            return true;
        }
    }
    return false;
}

int TunnelProfileStore::removeInterruptedSaves() const
{
    // Covers names with a user's id (openvpn-1000.conf) and without one (openvpn.conf). It has to
    // follow the names that openVpnProfilePath() and ikev2ProfilePath() build.
    static const QRegularExpression profiles(QStringLiteral("openvpn(-[0-9]+)?\\.conf|ikev2(-[0-9]+)?\\.json"));
    const int removed = common::utils::removeInterruptedWrites(m_folder, profiles);
    if (removed > 0) {
        qCInfo(lcStore).noquote() << "removed" << removed << "files of interrupted profile saves in" << m_folder;
    }
    return removed;
}

QString TunnelProfileStore::openVpnProfilePath(uid_t user) const
{
    return m_folder + QStringLiteral("/openvpn-%1.conf").arg(user);
}

QString TunnelProfileStore::ikev2ProfilePath(uid_t user) const
{
    return m_folder + QStringLiteral("/ikev2-%1.json").arg(user);
}

bool TunnelProfileStore::hasOpenVpnProfile(uid_t user) const
{
    struct stat st{};
    // A link does not count as a profile, in line with readPrivate(), which refuses one. The
    // content is not looked at, so an empty file counts.
    return ::lstat(QFile::encodeName(openVpnProfilePath(user)).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

common::Result<void> TunnelProfileStore::writePrivate(const QString& path, const QByteArray& bytes) const
{
    // The owner's only from its creation on, and in place whole or not at all: a full disk leaves
    // the stored profile as it was. A link at the name is replaced, never written through.
    const common::Result<void> written =
        common::utils::writeWholeFile(path, bytes, {.permissions = kOwnerOnly, .followLinks = false});
    if (!written) {
        // The code of the failed write is handed on beside the text, so that a caller can still
        // tell the causes apart.
        return common::failure(ErrorKind::Io, QStringLiteral("cannot write %1: %2").arg(path, written.error().message),
                               written.error().code);
    }
    return {};
}

common::Result<std::optional<QByteArray>> TunnelProfileStore::readPrivate(const QString& path) const
{
    // O_NOFOLLOW makes a link at the name fail with ELOOP, O_NONBLOCK keeps the open from waiting
    // for a writer when a FIFO is there, and O_CLOEXEC keeps the descriptor out of programs the
    // helper starts.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::optional<QByteArray>();
        }
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot read %1: %2")
                                   .arg(path, errno == ELOOP ? QStringLiteral("it is a link") : systemError(errno)));
    }
    QFile file;
    struct stat st{};
    // Asks the open descriptor, not the path: what is checked is then what is read, even if the
    // name is given to another file meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return common::failure(ErrorKind::Io, QStringLiteral("cannot read %1: it is not a file").arg(path));
    }
    // Once this succeeds the QFile closes the descriptor; until then each way out has to close it
    // by hand.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return common::failure(ErrorKind::Io, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    return std::optional<QByteArray>(file.readAll());
}

common::Result<void> TunnelProfileStore::saveOpenVpnProfile(uid_t user, const QByteArray& config) const
{
    return writePrivate(openVpnProfilePath(user), config);
}

common::Result<QByteArray> TunnelProfileStore::readOpenVpnProfile(uid_t user) const
{
    auto read = readPrivate(openVpnProfilePath(user));
    if (!read) {
        return common::failure(read.error());
    }
    // Unlike loadIkev2Profile(), a missing profile is an error here, worded as the system would
    // word it.
    if (!*read) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("cannot read %1: %2").arg(openVpnProfilePath(user), systemError(ENOENT)));
    }
    return std::move(**read);
}

// The IKEv2 profile is kept as the profileSave message that stored it.
common::Result<std::optional<ipc::VpnProfileRecord>> TunnelProfileStore::loadIkev2Profile(uid_t user) const
{
    auto read = readPrivate(ikev2ProfilePath(user));
    if (!read) {
        return common::failure(read.error());
    }
    if (!*read) {
        return std::optional<ipc::VpnProfileRecord>();
    }
    auto decoded = ipc::decodeClientMessage(**read);
    if (!decoded) {
        return common::failure(ErrorKind::Io,
                               QStringLiteral("the stored IKEv2 profile is damaged: %1").arg(decoded.error().message));
    }
    // A message that decodes well but is of another kind is refused as well, since only a save
    // request carries a profile.
    const auto* saved = std::get_if<ipc::ProfileSaveRequest>(&decoded->message);
    if (!saved) {
        return common::failure(ErrorKind::Io, QStringLiteral("the stored IKEv2 profile is damaged"));
    }
    return std::optional<ipc::VpnProfileRecord>(saved->profile);
}

common::Result<void> TunnelProfileStore::saveIkev2Profile(uid_t user, const ipc::VpnProfileRecord& profile) const
{
    // The file has the format of the helper's messages, so a change to the codec also decides
    // whether profiles already stored can be read. Loading uses only the envelope's message, not
    // the 0 beside it.
    return writePrivate(ikev2ProfilePath(user),
                        ipc::encodeMessage(ipc::ClientEnvelope{0, ipc::ProfileSaveRequest{profile}}));
}

common::Result<void> TunnelProfileStore::removeIkev2Profile(uid_t user) const
{
    // unlink takes the name away (a link itself, never what it names).
    const QString path = ikev2ProfilePath(user);
    // A profile that is already gone counts as removed, so removing twice succeeds.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        return common::failure(ErrorKind::Io, QStringLiteral("cannot remove %1: %2").arg(path, systemError(errno)));
    }
    return {};
}

} // namespace tanvex::extension
