#pragma once

#include "common/core/tracking/conversions/FBCore.h"

#include <QString>

#include <optional>

namespace tanvex::shell {

using common::tracking::FBCore;
using common::tracking::FBEvent;

// Hands the user's e-mail and phone to the on-device conversion measurement.
class OnDeviceConversionReporter {
public:
    virtual ~OnDeviceConversionReporter() = default;
    virtual void reportEmail(const std::optional<QString>& email, const std::optional<QString>& phone) = 0;
};

} // namespace tanvex::shell
