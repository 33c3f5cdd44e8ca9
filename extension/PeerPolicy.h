#pragma once

#include <sys/types.h>

#include <optional>
#include <set>
#include <vector>

namespace tanvex::extension {

// Who is on the other end of a Unix socket, as the kernel says (SO_PEERCRED, SO_PEERGROUPS).
struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups; // supplementary groups
};

// The kernel's view of the peer of a connected socket; none when it cannot be read.
[[nodiscard]] std::optional<PeerCredentials> peerCredentials(int socketFd);

// Why a user's start is refused while another user's tunnel runs: the machine has one tunnel at a
// time, and nothing of the other user's is told.
inline constexpr const char* kAnotherUsersTunnel =
    "another user's tunnel is running; it must be stopped before this user can connect";

// Which peers may use the helper: the listed users and the members of the listed groups.
// Nobody else, root included, unless listed: an empty policy refuses everyone.
struct PeerPolicy {
    std::set<uid_t> uids;
    std::set<gid_t> gids;

    [[nodiscard]] bool allows(const PeerCredentials& peer) const;
    [[nodiscard]] bool empty() const { return uids.empty() && gids.empty(); }
};

} // namespace tanvex::extension
