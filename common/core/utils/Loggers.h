#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace tanvex::common::utils {

// A log sink takes one line of text.
using LogSink = std::function<void(const QString&)>;

// The process-wide list of log sinks, in the order they were added. The shipped program adds
// none, so log lines go nowhere unless a host adds a sink. Sinks are never removed.
class Loggers {
public:
    static void addLogger(LogSink sink);
    [[nodiscard]] static std::vector<LogSink> loggers();
};

inline void addLogger(LogSink sink)
{
    Loggers::addLogger(std::move(sink));
}

// Passes `tag` + ": " + `message` to every sink in order, on the calling thread. No levels, no
// filtering; nothing happens without sinks.
void logMessage(const QString& message, const QString& tag);

} // namespace tanvex::common::utils
