#pragma once

#include "common/core/result/Error.h"
#include "extension/HelperOptions.h"
#include "extension/SocketFolder.h"
#include "extension/TunnelProfileStore.h"

#include <QString>

#include <memory>
#include <optional>
#include <sys/types.h>

namespace tanvex::extension {

class Ikev2ProfileService;
class OpenVPNPacketTunnelProvider;
class PacketTunnelProvider;

// The exit status when another helper serves the socket (the service is not restarted for it; a
// clean-up leaves that helper's tunnels alone), and of a clean-up beside a helper of the network
// namespace that holds a tunnel.
inline constexpr int kExitServedElsewhere = 3;

// The state folder (the store's) and the run folder checked as a helper checks them before it
// writes or removes anything there: one that another user owns or may write in is refused, the run
// folder made root's alone.
[[nodiscard]] common::Result<void> prepareFolders(const TunnelProfileStore& store, const QString& runFolder);

// Takes out what a helper that ended without taking its tunnels out left on the machine, as the
// start of a helper does: its connection in charon with its secret and authorities, the routes and
// rules of both kinds' marks, the IPv6 block, the name servers of its tunnel (put back from what
// the state folder keeps), the temporary files of saves it did not finish, and its sessions' files
// in the run folder (also those of `ended`, a helper that has ended and may not be reaped yet).
// charon answers later: its part is under way when this returns (stop the IKEv2 service to hear
// when it is done).
void clearLeftovers(Ikev2ProfileService& ikev2, OpenVPNPacketTunnelProvider& provider, const TunnelProfileStore& store,
                    const QString& runFolder, std::optional<pid_t> ended = std::nullopt);
// Of those, what is in the helper's own folders alone: the temporary files of saves and the
// sessions' files in the run folder (both only the helper's own user's, and only of runs that are
// gone). What a tunnel put in place is left as it is.
void clearFolderLeftovers(const TunnelProfileStore& store, const QString& runFolder,
                          std::optional<pid_t> ended = std::nullopt);

// One clean-up, from the socket's claim to charon's last answer; the program exits with its status.
class CleanUp final {
public:
    explicit CleanUp(const HelperOptions& options);
    ~CleanUp();
    CleanUp(const CleanUp&) = delete;
    CleanUp& operator=(const CleanUp&) = delete;

    // Gives the exit status when it ends at once; none when it is under way (the program then exits
    // with its status once it is done). `ended`: the helper whose end it cleans up after.
    std::optional<int> start(std::optional<pid_t> ended);

private:
    static int refuse(const QString& why);

    const HelperOptions& m_options;
    TunnelProfileStore m_store;
    std::optional<SocketFolder> m_folder;
    std::optional<SocketFolder::Claim> m_claim;
    std::unique_ptr<PacketTunnelProvider> m_provider;
    std::unique_ptr<Ikev2ProfileService> m_ikev2;
};

// The helper's clean-up alone (--clean-up; the service's ExecStopPost): what a helper that ended
// left goes (clearLeftovers), then it exits with 0, or 1 when charon took too long or a folder is
// refused. Refused (kExitServedElsewhere) while a helper serves the socket, or while a helper of the
// network namespace holds a tunnel whichever socket it serves (its TunnelClaim): what is in place is
// that helper's. It holds the socket's claim meanwhile, so a helper that starts meanwhile waits for
// it.
[[nodiscard]] int runCleanUp(const HelperOptions& options);

} // namespace tanvex::extension
