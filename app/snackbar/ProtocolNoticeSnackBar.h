#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/features/vpn/connection/ProtocolNotice.h"
#include "common/features/vpn/model/VPNState.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <functional>
#include <memory>

namespace tanvex::app {

// Why no server of a protocol can be reached on this computer, told in an error snackbar
// ("vpn_connect_charon_unavailable": strongSwan's charon is not running or does not answer). A
// connect tells it once; it stays told until the connection moves on (the VPN state changes to
// Connecting or Connected after it was told: the next connect begins, or a tunnel came up), which
// takes it back, waiting or on screen, so that a connect that is over tells nothing after it; a
// connect after that tells it again. The snackbars and the VPN state are reached when there is
// something to tell (the protocol handlers that tell it are made at start, before the screens and
// the VPN manager).
class ProtocolNoticeSnackBar final : public common::vpn::ProtocolNotice {
public:
    using SnackBars = std::function<std::shared_ptr<common::presentation::SnackBarManager>()>;
    using States = std::function<common::coroutines::StateFlow<common::vpn::VPNState>()>;

    // The watch of what was told runs in a scope of its own inside `scope` (the application scope in
    // the program), and ends with this object.
    ProtocolNoticeSnackBar(SnackBars snackBars, States states, const common::coroutines::CoroutineScope& scope);

    void ikev2Unavailable() override;

private:
    SnackBars m_snackBars;
    States m_states;
    common::coroutines::Job m_told; // what was told, until the connection moves on
    common::coroutines::OwnedScope m_scope;
};

} // namespace tanvex::app
