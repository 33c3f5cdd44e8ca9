#include "common/core/utils/ResourceFiles.h"

#include "common/core/coroutines/Background.h"
#include "common/core/result/Error.h"
#include "common/core/utils/ResourceFileName.h"

#include <QFile>

namespace tanvex::common::Res {

coroutines::Task<QByteArray> readAppFileBytes(AppFiles file, QString root)
{
    const QString name = key(file);
    // Stored names are letters, digits, "_" and "-" only: the path stays inside the root.
    const QString path = root + QLatin1Char('/') + utils::resourceFileName(name);
    const Result<QByteArray> bytes = co_await coroutines::onBackground([path, name]() -> Result<QByteArray> {
        QFile f(path);
        if (!f.exists()) {
            return failure(ErrorKind::NotFound, QStringLiteral("Missing resource file %1").arg(name));
        }
        if (!f.open(QIODevice::ReadOnly)) {
            return failure(ErrorKind::Io,
                           QStringLiteral("Cannot read resource file %1: %2").arg(name, f.errorString()));
        }
        return f.readAll();
    });
    if (!bytes) {
        throw ErrorException(bytes.error());
    }
    if (bytes->size() < IgnoredBytesCount) {
        throw ErrorException(Error(ErrorKind::InvalidArgument,
                                   QStringLiteral("Resource file %1 has %2 bytes, fewer than its %3-byte header")
                                       .arg(name)
                                       .arg(bytes->size())
                                       .arg(IgnoredBytesCount)));
    }
    co_return bytes->mid(IgnoredBytesCount);
}

} // namespace tanvex::common::Res
