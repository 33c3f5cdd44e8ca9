#pragma once

#include "common/core/result/Error.h"

#include <QString>

namespace tanvex::common::utils {

// Makes `folder` (with the folders above it that are missing) and gives it mode 0700, so only
// its owner can list it or open what it holds. The user's own standard folders (home,
// documents, desktop, the shared configuration and data folders, ...) are never changed: a
// file of ours there is protected by its own mode.
[[nodiscard]] Result<void> makePrivateFolder(const QString& folder);

// Makes sure the file at `path` exists (empty when it was missing) with mode 0600, in a folder
// made private with makePrivateFolder. Files written over it later in place or by atomic
// replacement (QSaveFile, QSettings) keep that mode.
[[nodiscard]] Result<void> makePrivateFile(const QString& path);

// Gives the file at `path` mode 0600 when it exists.
[[nodiscard]] Result<void> restrictToOwner(const QString& path);

// Removes the files an interrupted atomic write of `path` left next to it: "<name>.XXXXXX", the
// temporary names QSaveFile writes to before it renames. The caller makes sure no such write
// runs now. Gives how many were removed.
int removeInterruptedWrites(const QString& path);

} // namespace tanvex::common::utils
