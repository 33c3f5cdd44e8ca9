#include "app/navigation/HelperActivation.h"

#include "app/texts/AppTexts.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/Sync.h"

namespace tanvex::app::navigation {

namespace {

using common::coroutines::Task;
using common::presentation::SnackBarInfo;
using Outcome = platform::sysext::HelperStarter::Outcome;

Task<Outcome> started(std::shared_ptr<platform::sysext::HelperStarter> starter)
{
    struct Answer {
        Outcome outcome = Outcome::Failed;
        common::coroutines::CompletableSignal done;
    };
    auto answer = std::make_shared<Answer>();
    starter->start([answer](Outcome outcome) {
        answer->outcome = outcome;
        answer->done.complete();
    });
    co_await answer->done.wait();
    co_return answer->outcome;
}

} // namespace

HelperActivation::HelperActivation(Collaborators collaborators, common::coroutines::CoroutineScope scope)
    : m_c(std::make_shared<const Collaborators>(std::move(collaborators))), m_scope(std::move(scope))
{
}

void HelperActivation::activate()
{
    m_scope.launch(run(m_c));
}

Task<void> HelperActivation::run(std::shared_ptr<const Collaborators> c)
{
    // The pop-up came from a connect the helper did not answer when the VPN was idle, or ended in
    // an error (a connect it stopped answering); after a disconnect it did not answer, the tunnel
    // is up, its restart takes it down and nothing connects.
    const common::vpn::VPNState before = c->vpnManager->state().value();
    const bool connectAfter = before.isIdle() || before.isError();
    switch (co_await started(c->starter)) {
    case Outcome::ByHand: {
        const QString command = c->starter->manualCommand();
        c->appUtils->copyText(command);
        // After a disconnect the helper did not answer, the tunnel is up until the restart ends it.
        const AppString text = !c->starter->listens() ? AppString::helper_start_command
                               : before.isConnected() ? AppString::helper_restart_command_tunnel_up
                                                      : AppString::helper_restart_command;
        // A short sentence: the command itself (hundreds of characters) is on the clipboard only.
        const SnackBarInfo told = SnackBarInfo::info(textData(text));
        c->snackBars->showMessage(told);
        if (text == AppString::helper_restart_command_tunnel_up) {
            // It says the tunnel is up: once the tunnel is down (the restart took it down, or the
            // helper answered again and carried out the disconnect) it is taken back.
            const auto vpn = c->vpnManager;
            (void)co_await vpn->state().waitUntil([](const common::vpn::VPNState& s) { return !s.isConnected(); });
            c->snackBars->withdraw(told);
        }
        co_return;
    }
    case Outcome::Failed:
        c->snackBars->showMessage(SnackBarInfo::error(textData(AppString::helper_start_failed)));
        co_return;
    case Outcome::Started: break;
    }
    // The unit is started; the helper's socket comes up a moment later.
    for (int check = 0; check < AnswerChecks; ++check) {
        if (co_await c->permissionManager->requestSystemExtensionPermission()) {
            if (connectAfter && c->vpnManager->state().value().isIdle()) {
                c->vpnManager->connect();
            }
            co_return;
        }
        co_await common::coroutines::delay(AnswerSpacingMs);
    }
    c->snackBars->showMessage(SnackBarInfo::error(textData(AppString::helper_start_failed)));
}

} // namespace tanvex::app::navigation
