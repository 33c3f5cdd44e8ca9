#include "common/core/utils/files/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

} // namespace

Result<void> makePrivateFolder(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        return failure(ErrorKind::Io, QStringLiteral("Cannot create the folder %1").arg(folder));
    }
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (isUsersStandardFolder(canonical)) {
        return {};
    }
    if (::chmod(QFile::encodeName(canonical).constData(), S_IRWXU) != 0) {
        return failure(ErrorKind::Io,
                       QStringLiteral("Cannot make the folder %1 private: %2").arg(folder, systemError()));
    }
    return {};
}

Result<void> restrictToOwner(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::chmod(native.constData(), S_IRUSR | S_IWUSR) != 0 && errno != ENOENT) {
        return failure(ErrorKind::Io, QStringLiteral("Cannot make the file %1 private: %2").arg(path, systemError()));
    }
    return {};
}

Result<void> makePrivateFile(const QString& path)
{
    if (auto folder = makePrivateFolder(QFileInfo(path).absolutePath()); !folder) {
        return folder;
    }
    // Created with its mode at once, so no moment exists in which others could open it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        return failure(ErrorKind::Io, QStringLiteral("Cannot create the file %1: %2").arg(path, systemError()));
    }
    ::close(fd);
    return restrictToOwner(path);
}

int removeInterruptedWrites(const QString& path)
{
    const QFileInfo target(path);
    const QRegularExpression temporary(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    QDir folder = target.absoluteDir();
    int removed = 0;
    const QStringList candidates = folder.entryList({target.fileName() + QStringLiteral(".??????")},
                                                    QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : candidates) {
        if (temporary.match(name).hasMatch() && folder.remove(name)) {
            ++removed;
        }
    }
    return removed;
}

} // namespace tanvex::common::utils
