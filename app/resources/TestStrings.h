#pragma once

#include "app/resources/AppString.h"

#include <QString>

#include <unordered_map>

namespace tanvex::app {

// The English default text of every AppString entry (332 entries), built from texts/en.json at
// build time. Built on first read and never changed; any thread may read it.
[[nodiscard]] const std::unordered_map<AppString, QString>& testStrings();

} // namespace tanvex::app
