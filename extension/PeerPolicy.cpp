#include "extension/PeerPolicy.h"

#include <sys/socket.h>

#include <cerrno>

namespace tanvex::extension {

std::optional<PeerCredentials> peerCredentials(int socketFd)
{
    ucred cred{};
    socklen_t len = sizeof(cred);
    if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred)) {
        return std::nullopt;
    }
    PeerCredentials out{cred.pid, cred.uid, cred.gid, {}};
#ifdef SO_PEERGROUPS
    std::vector<gid_t> groups(64);
    while (true) {
        socklen_t bytes = static_cast<socklen_t>(groups.size() * sizeof(gid_t));
        if (::getsockopt(socketFd, SOL_SOCKET, SO_PEERGROUPS, groups.data(), &bytes) == 0) {
            groups.resize(bytes / sizeof(gid_t));
            out.groups = std::move(groups);
            break;
        }
        if (errno != ERANGE || groups.size() > 65536) {
            break; // no supplementary groups known: only uid and gid count
        }
        groups.resize(bytes / sizeof(gid_t) + 1);
    }
#endif
    return out;
}

bool PeerPolicy::allows(const PeerCredentials& peer) const
{
    if (uids.contains(peer.uid) || gids.contains(peer.gid)) {
        return true;
    }
    for (gid_t g : peer.groups) {
        if (gids.contains(g)) {
            return true;
        }
    }
    return false;
}

} // namespace tanvex::extension
