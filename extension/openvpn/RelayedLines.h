#pragma once

#include "common/core/coroutines/Clock.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tanvex::extension {

// The lines of a tunnel's that reach the application, at a pace it can take: openvpn says a line
// for each packet that a server which is down refuses. A line is passed on at once, and again up to
// kPassedPerInterval times in the interval that its first starts; more of it in that interval are
// counted, and at the interval's end one line says how many more there were (the interval then
// starts again, until one passes without it). Lines that differ pass on as they come; at most
// kMostWatched of them are counted at a time. Whatever the lines say, at most kPassedInAll of them
// pass in an interval that the first line after a quiet one starts; the rest are counted, and one
// line at the interval's end says how many (the lines of the counts are not held back). Timers are
// on the clock current at its making.
class RelayedLines final {
public:
    static constexpr qint64 kIntervalMs = 10000;
    static constexpr std::size_t kMostWatched = 64;
    static constexpr qint64 kPassedPerInterval = 3;
    static constexpr qint64 kPassedInAll = 100;

    explicit RelayedLines(std::function<void(const QString&)> relay, qint64 intervalMs = kIntervalMs);
    ~RelayedLines();
    RelayedLines(const RelayedLines&) = delete;
    RelayedLines& operator=(const RelayedLines&) = delete;

    void line(const QString& text);
    // The counts of the interval that runs are said now (the tunnel ended), and the watch ends.
    void flush();

private:
    struct Watched {
        qint64 passed = 1;
        qint64 more = 0;
        common::coroutines::Clock::TimerId timer{};
    };
    void endInterval(const QString& text);
    void endIntervalOfAll();
    void sayMore(const QString& text, qint64 more);
    void sayHeldBack(qint64 heldBack);

    std::function<void(const QString&)> m_relay;
    qint64 m_intervalMs;
    std::shared_ptr<common::coroutines::Clock> m_clock;
    std::map<QString, Watched> m_watched;
    // The interval of all lines: while it runs, how many passed and how many were held back.
    std::optional<common::coroutines::Clock::TimerId> m_allTimer;
    qint64 m_passedInAll = 0;
    qint64 m_heldBack = 0;
};

} // namespace tanvex::extension
