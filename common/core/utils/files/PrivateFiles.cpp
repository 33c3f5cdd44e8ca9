#include "common/core/utils/files/PrivateFiles.h"

#include "common/core/utils/files/WholeWrites.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace tanvex::common::utils {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The user's own folders, which belong to the user and other programs, not to us.
bool isUsersStandardFolder(const QString& canonical)
{
    if (canonical == QDir::rootPath()) {
        return true;
    }
    static const QStandardPaths::StandardLocation kUsers[] = {
        QStandardPaths::HomeLocation,        QStandardPaths::DocumentsLocation,
        QStandardPaths::DesktopLocation,     QStandardPaths::DownloadLocation,
        QStandardPaths::MusicLocation,       QStandardPaths::PicturesLocation,
        QStandardPaths::MoviesLocation,      QStandardPaths::PublicShareLocation,
        QStandardPaths::TemplatesLocation,   QStandardPaths::GenericConfigLocation,
        QStandardPaths::GenericDataLocation, QStandardPaths::GenericCacheLocation,
        QStandardPaths::TempLocation,        QStandardPaths::RuntimeLocation,
    };
    for (const auto location : kUsers) {
        for (const QString& folder : QStandardPaths::standardLocations(location)) {
            if (!folder.isEmpty() && QFileInfo(folder).canonicalFilePath() == canonical) {
                return true;
            }
        }
    }
    return false;
}

// The shared folders under which each program keeps a folder of its own (XDG's data,
// configuration and cache homes).
bool isSharedAppFolder(const QString& canonical)
{
    for (const auto location : {QStandardPaths::GenericDataLocation, QStandardPaths::GenericConfigLocation,
                                QStandardPaths::GenericCacheLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).canonicalFilePath() == canonical) {
            return true;
        }
    }
    return false;
}

} // namespace

Result<void> makePrivateFolder(const QString& folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // The missing folders, outermost first; each is made with its mode at once.
    QStringList made;
    for (QString at = absolute; !QFileInfo::exists(at) && at != QDir::rootPath(); at = QFileInfo(at).path()) {
        made.prepend(at);
    }
    for (const QString& at : made) {
        if (::mkdir(QFile::encodeName(at).constData(), S_IRWXU) != 0 && errno != EEXIST) {
            return failure(ErrorKind::Io, QStringLiteral("Cannot create the folder %1: %2").arg(at, systemError()));
        }
    }
    if (!QFileInfo(absolute).isDir()) {
        return failure(ErrorKind::Io, QStringLiteral("Cannot create the folder %1").arg(folder));
    }
    const QString canonical = QFileInfo(absolute).canonicalFilePath();
    if (isUsersStandardFolder(canonical)) {
        return {};
    }
    for (QString& at : made) {
        at = QFileInfo(at).canonicalFilePath();
    }
    // A folder made here is the owner's, 0700 whatever the umask took away; one that was there
    // only loses what others may do, so one its owner made stricter (read-only, say) stays so.
    const auto tighten = [&made](const QString& at, mode_t mode) {
        const mode_t wanted = made.contains(at) ? S_IRWXU : (mode & S_IRWXU);
        return mode == wanted || ::chmod(QFile::encodeName(at).constData(), wanted) == 0;
    };
    struct stat st{};
    if (::stat(QFile::encodeName(canonical).constData(), &st) != 0 || !tighten(canonical, st.st_mode & 07777)) {
        return failure(ErrorKind::Io,
                       QStringLiteral("Cannot make the folder %1 private: %2").arg(folder, systemError()));
    }
    // The folders above: those made here, and the ones of ours between it and the shared
    // data, configuration or cache folder that holds it (the organisation's folder above the
    // application's). Folders above any other of the user's folders are the user's.
    QStringList above;
    bool inSharedFolder = false;
    for (QString at = QFileInfo(canonical).path(); at != QDir::rootPath(); at = QFileInfo(at).path()) {
        if (isUsersStandardFolder(at)) {
            inSharedFolder = isSharedAppFolder(at);
            break;
        }
        above.append(at);
    }
    for (const QString& at : above) {
        const bool madeHere = made.contains(at);
        if (!inSharedFolder && !madeHere) {
            continue;
        }
        // Another user's folder on the way is left as it is.
        if (::stat(QFile::encodeName(at).constData(), &st) != 0 || st.st_uid != ::geteuid()) {
            continue;
        }
        if (!tighten(at, st.st_mode & 07777) && madeHere) {
            return failure(ErrorKind::Io,
                           QStringLiteral("Cannot make the folder %1 private: %2").arg(at, systemError()));
        }
    }
    return {};
}

Result<void> restrictToOwner(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    if (::stat(native.constData(), &st) != 0) {
        if (errno == ENOENT) {
            return {};
        }
        return failure(ErrorKind::Io, QStringLiteral("Cannot make the file %1 private: %2").arg(path, systemError()));
    }
    // Permissions are only taken away: a file its owner made read-only stays so.
    const mode_t mode = st.st_mode & 07777;
    const mode_t owners = mode & (S_IRUSR | S_IWUSR);
    if (mode != owners && ::chmod(native.constData(), owners) != 0) {
        return failure(ErrorKind::Io, QStringLiteral("Cannot make the file %1 private: %2").arg(path, systemError()));
    }
    return {};
}

Result<void> makePrivateFile(const QString& path)
{
    if (auto folder = makePrivateFolder(QFileInfo(path).absolutePath()); !folder) {
        return folder;
    }
    // Created with its mode at once, so no moment exists in which others could open it. Opened
    // for reading only: making it needs no more, and a file that is read-only stays usable.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        const bool exists = ::access(native.constData(), F_OK) == 0;
        return failure(ErrorKind::Io,
                       QStringLiteral("Cannot %1 the file %2: %3")
                           .arg(exists ? QStringLiteral("open") : QStringLiteral("create"), path, systemError()));
    }
    ::close(fd);
    return restrictToOwner(path);
}

int removeInterruptedWrites(const QString& path)
{
    const QFileInfo target(path);
    return removeInterruptedWrites(target.absolutePath(), QRegularExpression(QRegularExpression::anchoredPattern(
                                                              QRegularExpression::escape(target.fileName()))));
}

int removeInterruptedWrites(const QString& folder, const QRegularExpression& names)
{
    if (folder.isEmpty()) {
        return 0;
    }
    const QRegularExpression targets(QRegularExpression::anchoredPattern(names.pattern()), names.patternOptions());
    // Looked at and removed through the folder that was opened, each entry as it is (a link is
    // not followed).
    const int at = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) {
        return 0;
    }
    int removed = 0;
    const uid_t self = ::geteuid();
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QStringView target;
        if (!isTemporaryName(name, &target) || !targets.match(target).hasMatch()) {
            continue;
        }
        const QByteArray entry = QFile::encodeName(name);
        struct stat st{};
        if (::fstatat(at, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != self) {
            continue;
        }
        if (::unlinkat(at, entry.constData(), 0) == 0) {
            ++removed;
        }
    }
    ::close(at);
    return removed;
}

namespace {

std::recursive_mutex& umaskMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace

OwnerOnlyCreation::OwnerOnlyCreation()
{
    // The mask belongs to the whole process: one holder at a time, so each puts back what it found.
    umaskMutex().lock();
    m_previous = ::umask(S_IRWXG | S_IRWXO);
}

OwnerOnlyCreation::~OwnerOnlyCreation()
{
    ::umask(static_cast<mode_t>(m_previous));
    umaskMutex().unlock();
}

Result<QString> putDamagedFileAside(const QString& path, const QStringList& companions)
{
    const QString stem =
        path + QStringLiteral(".damaged-") + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    // A name nothing has, companions included: a rename would replace a file of that name.
    const auto taken = [&companions](const QString& name) {
        if (QFileInfo::exists(name) || QFileInfo(name).isSymLink()) {
            return true;
        }
        for (const QString& suffix : companions) {
            if (QFileInfo::exists(name + suffix) || QFileInfo(name + suffix).isSymLink()) {
                return true;
            }
        }
        return false;
    };
    QString aside = stem;
    for (int n = 2; taken(aside); ++n) {
        if (n > 1000) {
            return failure(ErrorKind::Io, QStringLiteral("No free name to keep %1 aside").arg(path));
        }
        aside = stem + u'-' + QString::number(n);
    }
    // rename(2) rather than QFile::rename: it moves a folder as well, and never copies.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        const int error = errno;
        return failure(ErrorKind::Io,
                       QStringLiteral("Cannot keep %1 aside as %2: %3").arg(path, aside, QString::fromLocal8Bit(std::strerror(error))),
                       error);
    }
    for (const QString& suffix : companions) {
        const QByteArray from = QFile::encodeName(path + suffix);
        struct stat info {};
        if (::lstat(from.constData(), &info) == 0) {
            (void)::rename(from.constData(), QFile::encodeName(aside + suffix).constData());
        }
    }
    return aside;
}

} // namespace tanvex::common::utils
