#pragma once

#include "common/core/result/Error.h"

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>
#include <QStringView>

#include <optional>

#include <sys/types.h>

namespace tanvex::common::utils {

// Writes that land whole or not at all: every file the program replaces goes through
// writeWholeFile, every record it appends to a log through appendWholeLine.
//
// A failure (a full disk, the file size limit, a folder or file that may not be written) leaves
// the file as it was (but for the one writeWholeFile tells of) and comes back as an Error of kind
// Io whose message is the cause alone, as the system words it ("No space left on device", "File
// too large", "Permission denied"), for the caller to put after what it was writing; its code is
// the system's error number (ENOSPC, EFBIG, EACCES, ...). Each step is checked itself: Qt's QSaveFile takes a short
// last flush for a whole file and puts it in place, and a failed write() of a few bytes only shows when its buffer is
// flushed.

struct WholeFileOptions {
    // The mode the new file has from its creation on, before any byte is written (for example
    // owner-only for secrets). Without one, a file that was there keeps its mode and a new one gets
    // the process's default (0666 less the umask), as with QSaveFile.
    std::optional<QFileDevice::Permissions> permissions;
    // Whether a symbolic link at `path` is written through (the file it names replaced, the link
    // kept). Without it, a link there is replaced by the file itself and nothing it names is
    // touched: for writes of root's in a folder of its own, where a link can only be one planted.
    bool followLinks = true;
};

// The temporary file a write of the file <name> makes beside it before it renames it over the
// file: "<name>" + kTemporaryMark + kTemporaryRandomLength letters or digits, for example
// "keychain.json.tanvex-partial-Ab12Cd34". No file of the user's or of another program has that
// shape, so what a killed write left can be told from them ("Tanvex.conf.backup", a download
// "Tanvex-2.0.bundle") and removed (removeInterruptedWrites).
inline constexpr char kTemporaryMark[] = ".tanvex-partial-";
inline constexpr int kTemporaryRandomLength = 8;

// Makes a new temporary file beside `target`, of the shape above, with `mode` (less the umask),
// never through a link at its name: its descriptor (its name in `name`), or -1 with errno set. For
// writers that must do more than writeWholeFile before they rename it over `target`.
[[nodiscard]] int createTemporaryBeside(const QString& target, mode_t mode, QByteArray& name);

// Whether the file name `name` (without its folder) has the shape of a write's temporary file;
// the name of the file it was written for then goes to `target` when given.
[[nodiscard]] bool isTemporaryName(QStringView name, QStringView* target = nullptr);

// Replaces the file at `path` (the file a symbolic link there names, unless the options say links
// are not followed) with `content`: written to a temporary file beside it (of the shape above),
// synced to the disk, renamed over it, and the folder synced, so the new file survives a power
// loss. On any failure before the rename the temporary file is removed and the old file stays.
// Once the rename is done the new content is stored and the write succeeds: a failure of the
// folder's sync after it (the disk's input/output error) is logged as a warning
// (tanvex.utils.files), for the new file may come back as the old one after a power loss, but the
// caller keeps the state it wrote. A file its owner made read-only is not replaced.
[[nodiscard]] Result<void> writeWholeFile(const QString& path, QByteArrayView content,
                                          const WholeFileOptions& options = {});

// Appends `line`, one record ending in '\n', to the file at `path` (made 0600 when it is missing).
// An append that cannot be written whole is cut off again, so the file holds whole lines only; a
// part of a line that an interrupted append left at the end (a crash, a full disk of an older
// version) is cut off before, so the new line does not run on from it. Appends of several
// processes to one file take turns.
[[nodiscard]] Result<void> appendWholeLine(const QString& path, QByteArrayView line);

// From now on a write past the process's file size limit (RLIMIT_FSIZE) fails (EFBIG), as on a
// full disk, and is reported as any failure, instead of ending the process with SIGXFSZ. Call it
// first in main. The signal is caught, not ignored: the programs the process starts get the
// default back.
void surviveFileSizeLimit();

} // namespace tanvex::common::utils
