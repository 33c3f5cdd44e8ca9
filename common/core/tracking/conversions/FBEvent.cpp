/*
 * Gives an event its key and the score that safeTrack compares with the stored value; unmatched
 * events score 0.
 */
#include "common/core/tracking/conversions/FBEvent.h"

namespace tanvex::common::tracking {

QString key(FBEvent event)
{
    switch (event) {
    case FBEvent::SignIn: return QStringLiteral("sign_in");
    }
    return {};
}

qint32 score(FBEvent event)
{
    switch (event) {
    case FBEvent::SignIn: return 2;
    }
    return 0;
}

} // namespace tanvex::common::tracking
