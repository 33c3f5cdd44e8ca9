/*
 * Maps raw tunnel statuses to names, treating unknown numbers as 0.
 */
#include "shell/TunnelFramework.h"

#include <array>

namespace tanvex::shell {

namespace {
// The raw status is the index, so the order matters.
constexpr std::array<const char*, 6> kStatusNames{"invalid",   "disconnected", "connecting",
                                                  "connected", "reasserting",  "disconnecting"};
}

std::int64_t normalizedVpnStatus(std::int64_t raw)
{
    // With six names, 5 stays 5, while 6 and -1 become 0.
    return raw >= 0 && raw < static_cast<std::int64_t>(kStatusNames.size()) ? raw : 0;
}

QString vpnStatusText(std::int64_t raw)
{
    return QString::fromLatin1(kStatusNames[static_cast<std::size_t>(normalizedVpnStatus(raw))]);
}

} // namespace tanvex::shell
