#pragma once

#include "common/core/coroutines/Flow.h"

namespace tanvex::common::accent {
// The anchor information an accent bubble needs (position and picture of the element); defined
// by the UI kit's accent messages.
struct AccentInfo;
} // namespace tanvex::common::accent

namespace tanvex::common::presentation {

// A request to the anchored element to report its AccentInfo.
struct AccentRequest {
    friend bool operator==(const AccentRequest&, const AccentRequest&) = default;
};

// Implemented by a view model that wants an accent bubble anchored to one of its toolbar
// buttons: the button answers every request with sendInfo.
class AccentInfoResponder {
public:
    virtual ~AccentInfoResponder() = default;
    [[nodiscard]] virtual coroutines::Flow<AccentRequest> requests() const = 0;
    virtual void sendInfo(const accent::AccentInfo& info) = 0;
};

} // namespace tanvex::common::presentation
