#pragma once

#include "common/core/coroutines/Clock.h"

#include <QObject>
#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tanvex::extension {

// The kernel's routing socket, listened to: `changed` is called once the changes of a moment
// (links, addresses, routes, rules: a link that goes down takes its IPv4 routes with it without a
// word of theirs) have settled, `settleMs` after the first of them; a queue that overflowed
// counts as a change. A change of the packet filters (nftables) that another process made counts
// too (filterTouched says so). Timers are on the clock current at its making.
class NetworkChanges final : public QObject {
    Q_OBJECT

public:
    // `listen` false: no socket, only the looks asked for with schedule() (tests).
    NetworkChanges(qint64 settleMs, std::function<void()> changed, bool listen = true, QObject* parent = nullptr);
    ~NetworkChanges() override;
    Q_DISABLE_COPY_MOVE(NetworkChanges)

    // A call of `changed` as after a change now (none more when one is due already).
    void schedule();
    // Whether changes are heard (false when the socket could not be opened, or none was asked for).
    [[nodiscard]] bool listening() const { return m_fd >= 0; }
    // Whether another process changed the packet filters since the last call (and forgets it).
    [[nodiscard]] bool takeFilterTouched() { return std::exchange(m_filterTouched, false); }
    // As when another process changed the packet filters (tests).
    void touchFilter()
    {
        m_filterTouched = true;
        schedule();
    }

private:
    void onEvents();
    void onFilterEvents();

    qint64 m_settleMs;
    std::function<void()> m_changed;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    int m_filterFd = -1; // nftables' events
    std::unique_ptr<QSocketNotifier> m_filterNotifier;
    bool m_filterTouched = false;
    std::optional<common::coroutines::Clock::TimerId> m_timer;
};

} // namespace tanvex::extension
