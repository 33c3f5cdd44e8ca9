/*
 * Builds the message, such as "property koinApp has not been initialized", and keeps the bare name
 * for callers.
 */
#include "common/core/app/UninitializedPropertyError.h"

namespace tanvex::common::app {

UninitializedPropertyError::UninitializedPropertyError(const QString& property)
    : std::logic_error(QStringLiteral("property %1 has not been initialized").arg(property).toStdString()),
      m_property(property)
{
}

} // namespace tanvex::common::app
