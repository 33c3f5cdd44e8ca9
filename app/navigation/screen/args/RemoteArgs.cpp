/*
 * Builds the hash and text form of a remote action text straight from its single field.
 */
#include "app/navigation/screen/args/RemoteArgs.h"

#include "common/core/text/RecordForms.h"

namespace tanvex::app::navigation {

std::int32_t RemoteArgs::hashCode() const
{
    return common::text::textHash(args);
}

QString RemoteArgs::toString() const
{
    return QStringLiteral("RemoteArgs(args=") + args + u')';
}

} // namespace tanvex::app::navigation
