/*
 * Provides the default haptic service: one shared object whose feedback call does nothing.
 */
#include "common/presentation/cupertino/CupertinoHapticFeedback.h"

namespace tanvex::common::cupertino {

void HapticFeedback::performHapticFeedback(int /*type*/)
{
}

HapticFeedback* HapticFeedback::none()
{
    static HapticFeedback service;
    return &service;
}

} // namespace tanvex::common::cupertino
