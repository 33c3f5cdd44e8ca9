/*
 * Builds each folder path anew on every call by appending a fixed subfolder name to Qt's per-app
 * data location.
 */
#include "common/core/utils/AppPaths.h"

#include <QStandardPaths>

namespace tanvex::common::utils {

namespace {
QString appData()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
} // namespace

QString documentsPath()
{
    return appData() + QStringLiteral("/Documents");
}

QString libraryPath()
{
    return appData() + QStringLiteral("/Library");
}

} // namespace tanvex::common::utils
