#pragma once

#include "common/core/result/Error.h"

#include <QRegularExpression>
#include <QString>

namespace tanvex::common::utils {

// Makes `folder` (with the folders above it that are missing) private, so only its owner can
// list it or open what it holds. Every folder it makes is 0700 from the start; a folder that was
// there loses every permission of group and others and keeps the owner's (one its owner made
// read-only, 0500, stays so). The folders of ours above it (those between it and the user's
// standard folder that holds it, for example the organisation's folder above the application's)
// are tightened too. The user's own standard folders (home, documents, desktop, the shared
// configuration and data folders, ...) and the folders above them are never changed: a file of
// ours there is protected by its own mode.
[[nodiscard]] Result<void> makePrivateFolder(const QString& folder);

// Makes sure the file at `path` exists (empty when it was missing) with mode 0600, in a folder
// made private with makePrivateFolder. Files written over it later in place or by atomic
// replacement (writeWholeFile, QSaveFile) keep that mode. A file its owner made read-only (0400)
// is only read: it stays read-only.
[[nodiscard]] Result<void> makePrivateFile(const QString& path);

// Takes every permission but the owner's reading and writing from the file at `path` when it
// exists: mode 0600, or 0400 for a read-only file.
[[nodiscard]] Result<void> restrictToOwner(const QString& path);

// Removes the files an interrupted write of `path` left next to it: the temporary files
// writeWholeFile makes before it renames ("<name>.tanvex-partial-XXXXXXXX", isTemporaryName). Only
// regular files of exactly that shape that this process's user owns go: not a link, a folder or
// another user's file of that name, nor any other name ("<name>.backup" stays). The caller makes
// sure no such write runs now. Gives how many were removed.
//
// Temporary files of the shape earlier versions gave them ("<name>.XXXXXX") are left alone: they
// cannot be told from a file of the user's, and an earlier version's own start removed those its
// writes left, so only a write killed in the last run of one can have left one.
int removeInterruptedWrites(const QString& path);

// The same for a folder whose writer gives its files names of its own choosing: removes the
// temporary files in `folder` (none when it is empty) of the writes of every name that all of
// `names` matches (a file name the writer may write there), and nothing else. Gives how many
// were removed.
int removeInterruptedWrites(const QString& folder, const QRegularExpression& names);

// Keeps a store that cannot be read out of the way of its reader, whole, under another name:
// renames `path` (a file, or whatever else took its place, a folder included) to
// "<path>.damaged-<UTC time>" (with "-2", "-3", ... should that name be taken), and each file
// "<path><suffix>" of `companions` that exists (an SQLite file's "-wal", for one) to "<that
// name><suffix>". Nothing is removed. Gives the new name, or a failure when `path` could not be
// renamed (it is then where it was).
[[nodiscard]] Result<QString> putDamagedFileAside(const QString& path, const QStringList& companions = {});

// While it lives, files and folders this process creates get no permission for group or others
// (umask 077), whatever mode their creator asks for: for files whose creation we do not control,
// such as the lock file QSettings writes beside its file. Keep it to the call that creates them.
class OwnerOnlyCreation {
public:
    OwnerOnlyCreation();
    ~OwnerOnlyCreation();
    OwnerOnlyCreation(const OwnerOnlyCreation&) = delete;
    OwnerOnlyCreation& operator=(const OwnerOnlyCreation&) = delete;

private:
    unsigned m_previous;
};

} // namespace tanvex::common::utils
