#pragma once

#include <QString>

namespace tanvex::common::tracking {

// Milestones of the user's journey reported to the native analytics client.
enum class FBEvent {
    SignIn, // "sign_in", score 2
};

// The event name sent to the client.
[[nodiscard]] QString key(FBEvent event);
// The milestone's rank; the conversion value holds the highest one reached.
[[nodiscard]] qint32 score(FBEvent event);

} // namespace tanvex::common::tracking
