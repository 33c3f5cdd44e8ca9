#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"

#include <QByteArray>
#include <QString>

namespace tanvex::common::images {

// Reads the stored files of one resource bundle, named by its resolver id. A key whose file is
// not in the bundle fails with ErrorKind::NotFound.
class ImageBytesProvider {
public:
    virtual ~ImageBytesProvider() = default;
    [[nodiscard]] virtual QString resolverId() const = 0;
    [[nodiscard]] virtual coroutines::Task<Result<QByteArray>> readRawBytes(QString path) = 0;
};

// A bundle of files in one folder (a resource folder ":/..." or a folder on disk). The file of
// a key is resourceFileName(key) directly in that folder; nothing outside it is ever read.
class FolderImageBytesProvider : public ImageBytesProvider {
public:
    FolderImageBytesProvider(QString resolverId, QString root);

    [[nodiscard]] QString resolverId() const override { return m_resolverId; }
    [[nodiscard]] coroutines::Task<Result<QByteArray>> readRawBytes(QString path) override;
    [[nodiscard]] const QString& root() const { return m_root; }

private:
    QString m_resolverId;
    QString m_root;
};

// The shared library's own pictures.
class CommonImageBytesProvider final : public FolderImageBytesProvider {
public:
    static inline const QString ID = QStringLiteral("common");
    static inline const QString DefaultRoot = QStringLiteral(":/tanvex/images/common/files");

    explicit CommonImageBytesProvider(QString root = DefaultRoot) : FolderImageBytesProvider(ID, std::move(root)) {}
};

} // namespace tanvex::common::images
