/*
 * Keeps the sinks in one mutex-guarded list and passes each line to a copy of that list.
 */
#include "common/core/utils/Loggers.h"

#include <mutex>

namespace tanvex::common::utils {

namespace {
std::mutex g_lock;
// A function-local static is built on first use, so a sink can be added even during static
// initialisation.
std::vector<LogSink>& sinks()
{
    static std::vector<LogSink> list;
    return list;
}
} // namespace

void Loggers::addLogger(LogSink sink)
{
    std::lock_guard guard(g_lock);
    sinks().push_back(std::move(sink));
}

std::vector<LogSink> Loggers::loggers()
{
    std::lock_guard guard(g_lock);
    return sinks();
}

void logMessage(const QString& message, const QString& tag)
{
    // With the copy, sinks run without the lock held, so a sink may add another without deadlock;
    // the new one first gets the next message.
    const auto list = Loggers::loggers();
    if (list.empty()) {
        return;
    }
    const QString line = tag + QStringLiteral(": ") + message;
    for (const auto& sink : list) {
        sink(line);
    }
}

} // namespace tanvex::common::utils
