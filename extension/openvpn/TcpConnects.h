#pragma once

// The TCP connects a process has under way, cut from outside it.

#include "common/core/result/Error.h"

#include <sys/types.h>

namespace tanvex::extension {

// Cuts the TCP connects that the process `pid` has under way in this network namespace (its
// sockets still waiting for the answer to their SYN): each fails at once in that process, with
// ECONNABORTED, as a connect the network refused would. Its other sockets are left alone, and so
// are other processes' connects to the same server. Needs the kernel's socket destruction
// (CONFIG_INET_DIAG_DESTROY), CAP_NET_ADMIN and the right to read the process's descriptors. The
// number of connects cut (0: none was under way), or why they could not be.
[[nodiscard]] common::Result<int> abortTcpConnects(pid_t pid);

} // namespace tanvex::extension
