#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tanvex::platform::tunnel {

// The tunnel's status, numbered as the platform's NEVPNStatus. The managed core counts 2 and 4
// as connecting, 3 as connected and everything else as idle.
enum class VPNStatus : std::int64_t {
    invalid = 0, // no tunnel profile is stored
    disconnected = 1,
    connecting = 2,
    connected = 3,
    reasserting = 4, // reconnecting after a loss
    disconnecting = 5,
};

[[nodiscard]] constexpr std::int64_t rawValue(VPNStatus s)
{
    return static_cast<std::int64_t>(s);
}

// The status with this number, none when no status has it.
[[nodiscard]] constexpr std::optional<VPNStatus> vpnStatusFromRaw(std::int64_t raw)
{
    if (raw < 0 || raw > 5) {
        return std::nullopt;
    }
    return static_cast<VPNStatus>(raw);
}

// "invalid", "disconnected", "connecting", "connected", "reasserting", "disconnecting".
[[nodiscard]] QString toString(VPNStatus s);

} // namespace tanvex::platform::tunnel
