#pragma once

#include <variant>

namespace tanvex::app::ui::support {

// What the new-message pop-up sends: its button, or its close control.
struct SupportNewMessageOpenSupport {
    bool operator==(const SupportNewMessageOpenSupport&) const = default;
};
struct SupportNewMessageClose {
    bool operator==(const SupportNewMessageClose&) const = default;
};
using SupportNewMessageAction = std::variant<SupportNewMessageOpenSupport, SupportNewMessageClose>;

} // namespace tanvex::app::ui::support
