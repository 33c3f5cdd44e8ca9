#pragma once

#include <QString>

namespace tanvex::common::utils {

// Facts of the machine the program runs on, for the platform utilities.

// The hardware model (the firmware's product name); empty when it cannot be read.
[[nodiscard]] QString hostDeviceModel();
// The operating-system version as three numbers joined by "." ("12.5.0").
[[nodiscard]] QString hostOSVersion();
// The first three numbers of a version text, missing ones as 0 ("6.1.0-18-amd64" -> "6.1.0").
[[nodiscard]] QString threePartVersion(const QString& version);

} // namespace tanvex::common::utils
