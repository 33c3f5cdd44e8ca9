#include "extension/RelayedLines.h"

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
}

void RelayedLines::line(const QString& text)
{
    if (const auto it = m_watched.find(text); it != m_watched.end()) {
        if (it->second.passed >= kPassedPerInterval) {
            ++it->second.more;
            return;
        }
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

void RelayedLines::flush()
{
    for (auto& [text, watched] : std::exchange(m_watched, {})) {
        m_clock->cancelTimer(watched.timer);
        if (watched.more > 0) {
            sayMore(text, watched.more);
        }
    }
}

void RelayedLines::sayMore(const QString& text, qint64 more)
{
    if (m_relay) {
        m_relay(QStringLiteral("(the line \"%1\" came %2 more times)").arg(text).arg(more));
    }
}

} // namespace tanvex::extension
