#include "extension/openvpn/RelayedLines.h"

namespace tanvex::extension {

RelayedLines::RelayedLines(std::function<void(const QString&)> relay, qint64 intervalMs)
    : m_relay(std::move(relay)), m_intervalMs(intervalMs), m_clock(common::coroutines::clockPtr())
{
}

RelayedLines::~RelayedLines()
{
    for (const auto& [text, watched] : m_watched) {
        m_clock->cancelTimer(watched.timer);
    }
    if (m_allTimer) {
        m_clock->cancelTimer(*m_allTimer);
    }
}

void RelayedLines::line(const QString& text)
{
    if (!m_allTimer) {
        m_allTimer = m_clock->startTimer(m_intervalMs, [this]() { endIntervalOfAll(); });
    }
    const auto it = m_watched.find(text);
    if (it != m_watched.end() && it->second.passed >= kPassedPerInterval) {
        ++it->second.more; // said with its own count
        return;
    }
    if (m_passedInAll >= kPassedInAll) {
        ++m_heldBack;
        return;
    }
    ++m_passedInAll;
    if (it != m_watched.end()) {
        ++it->second.passed;
    } else if (m_watched.size() < kMostWatched) {
        const auto timer = m_clock->startTimer(m_intervalMs, [this, text]() { endInterval(text); });
        m_watched.emplace(text, Watched{1, 0, timer});
    }
    if (m_relay) {
        m_relay(text);
    }
}

void RelayedLines::endInterval(const QString& text)
{
    const auto it = m_watched.find(text);
    if (it == m_watched.end()) {
        return;
    }
    if (it->second.more == 0) {
        m_watched.erase(it); // the interval did not fill: the next one starts with the next line
        return;
    }
    const qint64 more = std::exchange(it->second.more, 0);
    it->second.passed = 0;
    it->second.timer = m_clock->startTimer(m_intervalMs, [this, text]() { endInterval(text); });
    sayMore(text, more);
}

void RelayedLines::endIntervalOfAll()
{
    m_passedInAll = 0;
    const qint64 heldBack = std::exchange(m_heldBack, 0);
    if (heldBack == 0) {
        m_allTimer.reset(); // the next line starts the next one
        return;
    }
    m_allTimer = m_clock->startTimer(m_intervalMs, [this]() { endIntervalOfAll(); });
    sayHeldBack(heldBack);
}

void RelayedLines::flush()
{
    for (auto& [text, watched] : std::exchange(m_watched, {})) {
        m_clock->cancelTimer(watched.timer);
        if (watched.more > 0) {
            sayMore(text, watched.more);
        }
    }
    if (m_allTimer) {
        m_clock->cancelTimer(*std::exchange(m_allTimer, std::nullopt));
    }
    m_passedInAll = 0;
    if (const qint64 heldBack = std::exchange(m_heldBack, 0); heldBack > 0) {
        sayHeldBack(heldBack);
    }
}

void RelayedLines::sayMore(const QString& text, qint64 more)
{
    if (m_relay) {
        m_relay(QStringLiteral("(the line \"%1\" came %2 more times)").arg(text).arg(more));
    }
}

void RelayedLines::sayHeldBack(qint64 heldBack)
{
    if (m_relay) {
        m_relay(QStringLiteral("(%1 more lines came, too many at once to pass on)").arg(heldBack));
    }
}

} // namespace tanvex::extension
