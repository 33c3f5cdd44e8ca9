#pragma once

#include "common/core/result/Error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

namespace tanvex::extension {

// The name servers' log (MachineNameServers and its pieces).
Q_DECLARE_LOGGING_CATEGORY(lcNameServers)

// The resolver file as MachineNameServers reads and writes it: what a path holds, a file or a link
// put in its place whole (or, where no rename can replace it, a file written in place, with a note
// told around the write), and the state's record of what comes back at the end.
namespace resolver_file {

// The system's words for the error number `error`.
[[nodiscard]] QString systemWords(int error);
// An I/O error: `what`, then the system's words for `error`.
[[nodiscard]] common::Error ioError(const QString& what, int error);

// What a path held: nothing, a file, or a link.
struct Entry {
    enum class Kind { None, File, Link };
    Kind kind = Kind::None;
    QByteArray content; // a file's bytes
    mode_t mode = 0644;
    uid_t owner = 0;
    gid_t group = 0;
    QByteArray target; // a link's

    bool operator==(const Entry&) const = default;
};

// The mode and owner a file is given.
struct Ownership {
    mode_t mode = 0644;
    uid_t owner = 0;
    gid_t group = 0;
};

// What the path holds itself (a link is read, not followed); a file larger than a resolver's, or
// anything else than a file or a link, is an error.
[[nodiscard]] common::Result<Entry> readEntry(const QString& path);
// The bytes of the file at `path`, through links; none when it is no regular file of a resolver's size.
[[nodiscard]] std::optional<QByteArray> readThroughLinks(const QString& path);

// Told before a write in place starts (true) and once its data is on the disk (false); a failure
// of the first stops the write before anything changes.
using InPlaceNote = std::function<common::Result<void>(bool writing)>;

// Replaces the file at `path` (a link there too, not what it names) with `content`: a new file
// renamed over it, or, where the path cannot be replaced by a rename (a mount point, a folder that
// takes no new file), the file there written in place, `note` told around it. `as`: the mode and
// owner it gets; none: a new file is root's, 0644, and a file written in place keeps its own.
[[nodiscard]] common::Result<void> putFile(const QString& path, const QByteArray& content,
                                           const std::optional<Ownership>& as, const InPlaceNote& note);
// Replaces what is at `path` with a link to `target`, owned by `owner` and `group`.
[[nodiscard]] common::Result<void> putLink(const QString& path, const QByteArray& target, uid_t owner, gid_t group);

[[nodiscard]] QString base64(const QByteArray& bytes);
[[nodiscard]] QByteArray fromBase64(const QJsonValue& value);

// The state kept at `path` (name-servers.json); none when there is none, or it is not what the
// helper wrote (it is removed then).
[[nodiscard]] std::optional<QJsonObject> readState(const QString& path);
// `state` written whole to `path`, readable by its owner only.
[[nodiscard]] common::Result<void> writeState(const QString& path, const QJsonObject& state);

// The state's note of a write in place that is under way (or did not end).
inline const QString kWritingInPlace = QStringLiteral("writingInPlace");

// The state's record of the file that comes back at the end.
void rememberAsTheOneToPutBack(QJsonObject& state, const Entry& entry);
// The entry that record names (nothing, where it names neither a file nor a link).
[[nodiscard]] Entry recordedEntry(const QJsonObject& state);
// Puts `entry` at `path` as it was: a file with its bytes, mode and owner (putFile, `note` told
// around a write in place), a link with its owner, or nothing (what is there is removed).
[[nodiscard]] common::Result<void> putBack(const QString& path, const Entry& entry, const InPlaceNote& note);

} // namespace resolver_file
} // namespace tanvex::extension
