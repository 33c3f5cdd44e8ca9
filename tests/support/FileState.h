#pragma once

// A path as a test compares it before and after: its bytes, mode and owner, or what a link there
// names.

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <string>
#include <sys/stat.h>

namespace tanvex::testing {

// The file's bytes, or "<missing>".
inline QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

struct FileState {
    QByteArray content;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    QString link;
    bool operator==(const FileState&) const = default;
};

inline FileState stateOf(const QString& path)
{
    FileState state;
    struct stat info{};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        state.content = "<missing>";
        return state;
    }
    state.mode = info.st_mode;
    state.owner = info.st_uid;
    state.group = info.st_gid;
    if (S_ISLNK(info.st_mode)) {
        state.link = QFileInfo(path).symLinkTarget();
    } else {
        state.content = contentOf(path);
    }
    return state;
}

inline std::string describe(const FileState& s)
{
    return QStringLiteral("mode %1 owner %2:%3 link '%4' content:\n")
               .arg(s.mode, 0, 8)
               .arg(s.owner)
               .arg(s.group)
               .arg(s.link)
               .toStdString() +
           s.content.toStdString();
}

} // namespace tanvex::testing
