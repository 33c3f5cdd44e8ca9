#pragma once

#include "common/core/result/Error.h"

#include <QString>

#include <memory>

namespace tanvex::extension {

struct TunnelNameServers;

// systemd-resolved's settings of one link, over the system bus.
class ResolvedLinks {
public:
    virtual ~ResolvedLinks() = default;
    // Whether resolved runs and the machine's lookups go through it: the resolver file sends them to
    // its stub (a link to resolved's stub-resolv.conf, or a file, also the one a link leads to,
    // whose name servers are the stub's 127.0.0.53 or 127.0.0.54). A link to resolved's other
    // file, the uplink's own name servers, does not count: lookups through it go around resolved.
    [[nodiscard]] virtual bool manages(const QString& resolverFile) = 0;
    // The link's name servers and search domains; the link takes every lookup that no other
    // link's domain claims (the routing domain "." and the default route for lookups).
    [[nodiscard]] virtual common::Result<void> set(int interfaceIndex, const TunnelNameServers& dns) = 0;
    // The link back to its own settings.
    [[nodiscard]] virtual common::Result<void> revert(int interfaceIndex) = 0;
};

// resolved on the system bus (or on the bus at `busAddress`).
[[nodiscard]] std::shared_ptr<ResolvedLinks> systemResolved(const QString& busAddress = {});

} // namespace tanvex::extension
