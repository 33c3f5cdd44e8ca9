#pragma once

#include "common/presentation/images/ImageBytesProvider.h"

#include <QString>

namespace tanvex::app {

// The app's own pictures, for resource images with the resolver id "common_xpl". The stored file
// of a key is ":/com.tanvex.xpl/files/" + resourceFileName(key); readRawBytes returns it whole,
// filler block and type byte included (the image loader strips them). A key without a stored
// file fails with ErrorKind::NotFound ("Missing resource: <key>"), on which the loader's "_zh"
// fallback relies.
class CommonXplImageBytesProvider final : public common::images::FolderImageBytesProvider {
public:
    static inline const QString ID = QStringLiteral("common_xpl");

    CommonXplImageBytesProvider();

    // ":/com.tanvex.xpl/files", where the build packages the stored files.
    [[nodiscard]] static QString storedFilesRoot();
};

} // namespace tanvex::app
