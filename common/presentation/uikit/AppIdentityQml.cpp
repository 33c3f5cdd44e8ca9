#include "common/presentation/uikit/AppIdentityQml.h"

#include "common/core/utils/Platform.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAppIdentityQml, "tanvex.uikit.identity")

namespace tanvex::common::uikit {

bool AppIdentityQml::isTv()
{
    try {
        return utils::identity().isTv();
    } catch (const std::exception& e) {
        qCWarning(lcAppIdentityQml) << e.what();
        return false;
    }
}

} // namespace tanvex::common::uikit
