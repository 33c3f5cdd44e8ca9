/*
 * Gives the success pop-up's data its hash and text form, both taken from the title and then the
 * description.
 */
#include "common/presentation/auth/viewmodels/AuthFlowDependencies.h"

#include "common/core/text/RecordForms.h"

namespace tanvex::common::auth {

std::int32_t AuthFlowDependencies::SuccessPopUpData::hashCode() const
{
    return text::combineHash(static_cast<std::int32_t>(text::qHash(title)),
                             static_cast<std::int32_t>(text::qHash(description)));
}

// The recording navigator writes this text into its `calls`, so changing the format changes what
// tests compare.
QString AuthFlowDependencies::SuccessPopUpData::toString() const
{
    return QStringLiteral("SuccessPopUpData(title=") + text::toString(title) + QStringLiteral(", description=") +
           text::toString(description) + u')';
}

} // namespace tanvex::common::auth
