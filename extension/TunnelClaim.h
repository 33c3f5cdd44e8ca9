#pragma once

#include "common/core/result/Error.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <sys/types.h>

class QSocketNotifier;

namespace tanvex::extension {

// The start of the abstract socket name (after its NUL) of a helper's tunnel claim.
inline constexpr char kTunnelClaimName[] = "tanvex-helper-tunnel/";

// A helper's claim on its network namespace while a tunnel of its own is in place: a listening Unix
// socket among the namespace's abstract names (kTunnelClaimName, the helper's process id and a
// random part), which the kernel takes away with the process however it ends. What a tunnel puts
// in place (the routes and rules of the helper's marks, the IPv6 block) is the namespace's, not one
// socket's: a clean-up, or the start of another helper, looks for claims (tunnelHolders) and leaves
// what is in place alone while one is held, whichever socket and folders that helper has.
class TunnelClaim final {
public:
    TunnelClaim();
    ~TunnelClaim();
    TunnelClaim(const TunnelClaim&) = delete;
    TunnelClaim& operator=(const TunnelClaim&) = delete;

    // Holds the claim (true) or lets it go (false). One that cannot be made is logged; the tunnel
    // goes on without it.
    void setHeld(bool held);
    [[nodiscard]] bool held() const { return m_fd >= 0; }

private:
    void takeLooks();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_looks; // those who look connect: taken and closed at once
};

// The processes (their ids, as this process sees them) that hold a tunnel claim in this network
// namespace now, other than `except`; none when no helper holds a tunnel here. Only a claim of the
// helper's own user counts, as the kernel tells (SO_PEERCRED): any process can make a socket of that
// name. An error when the namespace's sockets cannot be read.
[[nodiscard]] common::Result<QList<qint64>> tunnelHolders(std::optional<pid_t> except = std::nullopt);
// The holders as a line names them ("process 123", or "a process of another process namespace").
[[nodiscard]] QString holdersText(const QList<qint64>& holders);

} // namespace tanvex::extension
