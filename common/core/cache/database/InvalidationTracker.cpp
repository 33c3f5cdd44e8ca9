/*
 * Counts changes per table and lets coroutines wait until one of the tables they name has changed.
 */
#include "common/core/cache/database/InvalidationTracker.h"

namespace tanvex::common::database {

void InvalidationTracker::notify(const QSet<QString>& tables)
{
    if (tables.isEmpty()) {
        return;
    }
    for (const QString& t : tables) {
        ++m_versions[t];
    }
    // Raised after the counters, so a waiter woken by it already sees the new versions.
    m_generation.setValue(m_generation.value() + 1);
}

quint64 InvalidationTracker::version(const QStringList& tables) const
{
    // Counters only grow, so the sum moves when any named table changes: 2 and 3 give 5, then 6. A
    // table never notified counts as 0.
    quint64 sum = 0;
    for (const QString& t : tables) {
        if (auto it = m_versions.find(t); it != m_versions.end()) {
            sum += it->second;
        }
    }
    return sum;
}

coroutines::Task<void> InvalidationTracker::waitForChange(QStringList tables, quint64 seen) const
{
    co_await m_generation.waitUntil([this, tables, seen](quint64) { return version(tables) != seen; });
}

} // namespace tanvex::common::database
