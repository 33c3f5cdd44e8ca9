#pragma once

#include <QString>

#include <cstdint>

namespace tanvex::app::navigation {

// A remote action text (see RemoteActionNavigator) whose resolution waits for the splash flow.
// Not a configuration: it is never placed on a stack.
struct RemoteArgs {
    QString args;

    bool operator==(const RemoteArgs&) const = default;
    // The text hash of `args`.
    [[nodiscard]] std::int32_t hashCode() const;
    // "RemoteArgs(args=...)".
    [[nodiscard]] QString toString() const;
};

[[nodiscard]] inline size_t qHash(const RemoteArgs& value, size_t seed = 0)
{
    return static_cast<size_t>(static_cast<std::uint32_t>(value.hashCode())) ^ seed;
}

[[nodiscard]] inline QString toString(const RemoteArgs& value)
{
    return value.toString();
}

} // namespace tanvex::app::navigation
