/*
 * Turns an image key into a file name under one root folder and reads that file on a background
 * thread. Failures come back as results, with a missing file kept apart from an unreadable one.
 */
#include "common/presentation/images/ImageBytesProvider.h"

#include "common/core/coroutines/Background.h"
#include "common/core/utils/ResourceFileName.h"

#include <QFile>

namespace tanvex::common::images {

FolderImageBytesProvider::FolderImageBytesProvider(QString resolverId, QString root)
    : m_resolverId(std::move(resolverId)), m_root(std::move(root))
{
    // Avoids a doubled slash when the name is joined on: "pics//" becomes "pics", while a lone "/"
    // stays.
    while (m_root.endsWith(QLatin1Char('/')) && m_root.size() > 1) {
        m_root.chop(1);
    }
}

coroutines::Task<Result<QByteArray>> FolderImageBytesProvider::readRawBytes(QString path)
{
    if (path.isEmpty()) {
        co_return failure(ErrorKind::InvalidArgument, QStringLiteral("An image key must not be empty"));
    }
    // The stored name is made of letters, digits, "_" and "-" only: it stays inside the root.
    const QString file = m_root + QLatin1Char('/') + utils::resourceFileName(path);
    // The lambda holds its own copies of both strings, so the background read touches no member of
    // the provider.
    co_return co_await coroutines::onBackground([file, path]() -> Result<QByteArray> {
        QFile f(file);
        if (!f.exists()) {
            return failure(ErrorKind::NotFound, QStringLiteral("Missing resource: %1").arg(path));
        }
        if (!f.open(QIODevice::ReadOnly)) {
            return failure(ErrorKind::Io, QStringLiteral("Cannot read resource %1: %2").arg(path, f.errorString()));
        }
        return f.readAll();
    });
}

} // namespace tanvex::common::images
