/*
 * Decides whether a changed setting should bring up the reconnect reminder, and remembers when
 * that last happened. The public method hands its members to a free coroutine, which passes three
 * gates in turn: the VPN state, the stored time plus the interval, and the write of the new time.
 * Only then does it ask the navigator for the pop-up.
 */
#include "app/ui/settings/SettingsReconnectReminder.h"

#include "app/navigation/popup/AppPopUpArgs.h"
#include "common/core/cache/settings/CNKeys.h"
#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/utils/TimeUtils.h"
#include "common/features/vpn/connection/VPNManager.h"

#include <limits>

namespace tanvex::app::ui::settings {

namespace {

using common::coroutines::Task;

// a + b, held at the ends of the range instead of wrapping.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    // Two numbers overflow only when their signs agree, so the sign of b alone tells which end was
    // passed.
    qint64 sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    }
    return sum;
}

Task<void> maybeShow(std::shared_ptr<common::vpn::VPNManager> vpnManager,
                     std::shared_ptr<navigation::TanvexNavigator> navigator,
                     common::settings::ReadWriteSettingsPropertyPtr<qint64> shownAt,
                     common::settings::ReadSettingsPropertyPtr<qint32> intervalSeconds)
{
    if (vpnManager->state().value() != common::vpn::VPNState::Connected) {
        co_return;
    }
    const qint64 lastShownMs = co_await shownAt->get();
    // Widened before multiplying: 2,592,000 seconds (30 days) make 2,592,000,000 ms, more than 32
    // bits hold.
    const qint64 intervalMs = qint64(co_await intervalSeconds->get()) * 1000;
    // A sum past the largest time stays there, and no clock passes it.
    const qint64 dueMs = saturatingAdd(lastShownMs, intervalMs);
    // With a last time of 1,000,000 and an interval of 60 s, 1,060,000 still returns and 1,060,001
    // goes on.
    if (common::utils::nowDuration().count() <= dueMs) {
        co_return;
    }
    co_await shownAt->set(common::utils::now());
    navigator->showPopUp(navigation::ReconnectReminderArgs::instance());
}

} // namespace

const common::settings::SettingsKey<qint64>& ReconnectHintShownAt()
{
    static const auto key = common::settings::settingsKey<qint64>(QStringLiteral("reconnect_hint_shown_at"), 0);
    return key;
}

SettingsReconnectReminder::SettingsReconnectReminder(
    std::shared_ptr<common::vpn::VPNManager> vpnManager, std::shared_ptr<navigation::TanvexNavigator> navigator,
    const std::shared_ptr<const common::settings::SettingsStore>& settingsStore)
    : m_vpnManager(std::move(vpnManager)),
      m_navigator(std::move(navigator)),
      m_shownAt(settingsStore->property(ReconnectHintShownAt())),
      m_intervalSeconds(settingsStore->property(common::settings::CNKeys::ReconnectHintIntervalSeconds()))
{
}

Task<void> SettingsReconnectReminder::maybeShowReconnectReminder() const
{
    // The coroutine takes its shared pointers by value, so a task still waiting doesn't depend on
    // this object staying alive.
    return maybeShow(m_vpnManager, m_navigator, m_shownAt, m_intervalSeconds);
}

} // namespace tanvex::app::ui::settings
