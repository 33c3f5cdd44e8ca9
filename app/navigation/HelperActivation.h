#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Task.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "platform/sysext/HelperStarter.h"

#include <memory>

namespace tanvex::app::navigation {

// "Go to Enable Extension" of the extension pop-up on this desktop, where the extension is the
// packet-tunnel helper: the helper is started (HelperStarter), and once it answers the permission
// request the connection goes on (when the VPN was idle when the action began and still is: a
// pop-up shown for a disconnect the helper did not answer connects nothing). When it is started by hand, its command
// goes to the clipboard and a snackbar shows it, saying whether the helper is missing or listens
// without answering (then the command restarts it); a start that fails, or a helper that does not
// answer AnswerChecks requests AnswerSpacingMs apart, is told in an error snackbar. The message
// that the tunnel is still up (after a disconnect the helper did not answer) goes once the
// tunnel is down.
class HelperActivation {
public:
    static constexpr int AnswerChecks = 10;
    static constexpr qint64 AnswerSpacingMs = 500;

    struct Collaborators {
        std::shared_ptr<platform::sysext::HelperStarter> starter;
        std::shared_ptr<common::utils::PlatformPermissionManager> permissionManager;
        std::shared_ptr<common::vpn::VPNManager> vpnManager;
        std::shared_ptr<common::utils::AppUtils> appUtils;
        std::shared_ptr<common::presentation::SnackBarManager> snackBars;
    };

    // The work runs in `scope` (the application's): it goes on after the pop-up is gone.
    HelperActivation(Collaborators collaborators, common::coroutines::CoroutineScope scope);

    void activate();
    // Whether a helper listens at the program's socket (one that did not answer then is stopped
    // or hung).
    [[nodiscard]] bool helperListens() const { return m_c->starter->listens(); }

private:
    static common::coroutines::Task<void> run(std::shared_ptr<const Collaborators> c);

    std::shared_ptr<const Collaborators> m_c;
    common::coroutines::CoroutineScope m_scope;
};

} // namespace tanvex::app::navigation
