#include "common/core/utils/LoggedOutMarker.h"

#include "common/core/coroutines/Background.h"
#include "common/core/utils/AppPaths.h"
#include "common/core/utils/files/PrivateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tanvex::common::utils {

QString loggedOutMarkerPath()
{
    return libraryPath() + QStringLiteral("/logged_out.flag");
}

coroutines::Task<void> writeLoggedOutMarker()
{
    co_await coroutines::onBackground([path = loggedOutMarkerPath()]() {
        if (!makePrivateFolder(QFileInfo(path).absolutePath())) {
            return;
        }
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            // The file put in place is the one written here: its user's only.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            file.write(QByteArrayLiteral("1"));
            file.commit();
        }
    });
}

coroutines::Task<void> clearLoggedOutMarker()
{
    co_await coroutines::onBackground([path = loggedOutMarkerPath()]() { QFile::remove(path); });
}

coroutines::Task<bool> hasLoggedOutMarker()
{
    co_return co_await coroutines::onBackground([path = loggedOutMarkerPath()]() { return QFileInfo(path).isFile(); });
}

} // namespace tanvex::common::utils
