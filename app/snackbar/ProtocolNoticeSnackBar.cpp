#include "app/snackbar/ProtocolNoticeSnackBar.h"

#include "app/texts/AppTexts.h"

namespace tanvex::app {

using common::coroutines::StateFlow;
using common::coroutines::Task;
using common::presentation::SnackBarInfo;
using common::presentation::SnackBarManager;
using common::vpn::VPNState;

namespace {

// Takes `told` back once the state changes to Connecting or Connected: the connect it was told for
// is over, and the next one has begun (or a tunnel came up).
Task<void> takeBackWhenMovedOn(StateFlow<VPNState> state, std::shared_ptr<SnackBarManager> snackBars, SnackBarInfo told)
{
    const VPNState then = state.value();
    const VPNState changed = co_await state.waitUntil([then](const VPNState& s) { return !(s == then); });
    if (!changed.isConnected()) {
        (void)co_await state.waitUntil([](const VPNState& s) { return s.isConnected() || s == VPNState::Connecting; });
    }
    snackBars->withdraw(told);
}

} // namespace

ProtocolNoticeSnackBar::ProtocolNoticeSnackBar(SnackBars snackBars, States states,
                                               const common::coroutines::CoroutineScope& scope)
    : m_snackBars(std::move(snackBars)), m_states(std::move(states)), m_scope(scope)
{
}

void ProtocolNoticeSnackBar::ikev2Unavailable()
{
    if (m_told && !m_told.isCompleted()) {
        return; // told for this connect already
    }
    const SnackBarInfo told = SnackBarInfo::error(textData(AppString::vpn_connect_charon_unavailable));
    const std::shared_ptr<SnackBarManager> snackBars = m_snackBars();
    snackBars->showMessage(told);
    m_told = m_scope->launch(takeBackWhenMovedOn(m_states(), snackBars, told));
}

} // namespace tanvex::app
