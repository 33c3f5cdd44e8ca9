#pragma once

#include "common/core/text/TextData.h"

#include <optional>

namespace tanvex::common::text {

// One running global loading: the optional text shown with the indicator and the monotonic
// clock reading (milliseconds) taken when it started. Equal when both fields are.
struct LoadingInfo {
    std::optional<TextData> message;
    qint64 startedAt = 0;

    bool operator==(const LoadingInfo&) const = default;
};

} // namespace tanvex::common::text
