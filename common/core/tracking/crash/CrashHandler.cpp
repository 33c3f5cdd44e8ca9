#include "common/core/tracking/crash/CrashHandler.h"

#include "common/core/utils/AppPaths.h"

namespace tanvex::common::tracking {

QString pendingCrashPath()
{
    return utils::libraryPath() + QStringLiteral("/pending_crash.log");
}

} // namespace tanvex::common::tracking
