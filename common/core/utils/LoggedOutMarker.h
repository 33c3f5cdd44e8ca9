#pragma once

#include "common/core/coroutines/Task.h"

#include <QString>

namespace tanvex::common::utils {

// The file whose presence records an explicit sign-out: libraryPath() + "/logged_out.flag",
// holding "1". All three run on the background pool.

[[nodiscard]] QString loggedOutMarkerPath();
// Writes the marker whole or not at all (a temporary file, then replace); a failure is logged
// with its cause and goes no further.
coroutines::Task<void> writeLoggedOutMarker();
// Removes the marker; a marker that stays is logged with its cause and goes no further (a
// missing one is no failure).
coroutines::Task<void> clearLoggedOutMarker();
// Whether a file exists at the marker path.
coroutines::Task<bool> hasLoggedOutMarker();
// Removes what writes of the marker that a killed run left half done (their temporary files),
// nothing else of the folder. For the start, before the marker is first written or read.
coroutines::Task<void> removeInterruptedLoggedOutMarkerWrites();

} // namespace tanvex::common::utils
