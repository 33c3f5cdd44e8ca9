#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/utils/AppString.h"

#include <QByteArray>
#include <QString>

namespace tanvex::common::Res {

// The folder of the shared library's packaged files: the file of an AppFiles entry is stored
// there under resourceFileName(key(entry)), behind a filler block of IgnoredBytesCount bytes.
inline const QString kFilesRoot = QStringLiteral(":/com.tanvex.common/files");
inline constexpr qsizetype IgnoredBytesCount = 31;

// The bytes of `file` after the filler block, read on the background. A missing file fails with
// ErrorException (ErrorKind::NotFound), a file shorter than the filler block with
// ErrorKind::InvalidArgument. `root` replaces kFilesRoot (tests).
[[nodiscard]] coroutines::Task<QByteArray> readAppFileBytes(AppFiles file, QString root = kFilesRoot);

} // namespace tanvex::common::Res
