/*
 * Records an explicit sign-out as a file whose presence alone is the answer. Each operation works
 * out the path first and then does its file work on the background pool. Failed writes and
 * removals are only logged, so a caller that must know the outcome has to ask hasLoggedOutMarker
 * afterwards.
 */
#include "common/core/utils/LoggedOutMarker.h"

#include "common/core/coroutines/Background.h"
#include "common/core/utils/AppPaths.h"
#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace tanvex::common::utils {

namespace {
Q_LOGGING_CATEGORY(lcMarker, "tanvex.utils.marker")
}

QString loggedOutMarkerPath()
{
    return libraryPath() + QStringLiteral("/logged_out.flag");
}

coroutines::Task<void> writeLoggedOutMarker()
{
    // The lambda owns its copy of the path, which is worked out before the work moves to the pool.
    co_await coroutines::onBackground([path = loggedOutMarkerPath()]() {
        // The folder comes first, as the file cannot be created without it. `written` then holds
        // the error of whichever step failed, so one warning below serves both.
        Result<void> written = makePrivateFolder(QFileInfo(path).absolutePath());
        if (written) {
            // Its user's only from its creation on, and in place whole or not at all.
            written = writeWholeFile(path, "1", {QFileDevice::ReadOwner | QFileDevice::WriteOwner});
        }
        if (!written) {
            qCWarning(lcMarker).noquote()
                << QStringLiteral("Cannot write the logged-out marker %1: %2").arg(path, written.error().message);
        }
    });
}

coroutines::Task<void> clearLoggedOutMarker()
{
    co_await coroutines::onBackground([path = loggedOutMarkerPath()]() {
        // QFile::remove() also returns false for a missing file, so the second check is what tells
        // that case from a real failure.
        QFile marker(path);
        // A missing marker is what was asked for.
        if (!marker.remove() && QFileInfo::exists(path)) {
            qCWarning(lcMarker).noquote()
                << QStringLiteral("Cannot remove the logged-out marker %1: %2").arg(path, marker.errorString());
        }
    });
}

coroutines::Task<void> removeInterruptedLoggedOutMarkerWrites()
{
    co_await coroutines::onBackground([path = loggedOutMarkerPath()]() {
        // Logs only when something was removed, so an ordinary start stays quiet.
        if (const int removed = removeInterruptedWrites(path); removed > 0) {
            qCInfo(lcMarker).noquote()
                << QStringLiteral("Removed %1 interrupted write(s) of the logged-out marker %2").arg(removed).arg(path);
        }
    });
}

coroutines::Task<bool> hasLoggedOutMarker()
{
    // The content is not read, so an empty file counts as a marker too, while a folder at this
    // path does not.
    co_return co_await coroutines::onBackground([path = loggedOutMarkerPath()]() { return QFileInfo(path).isFile(); });
}

} // namespace tanvex::common::utils
