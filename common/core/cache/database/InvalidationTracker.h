#pragma once

#include "common/core/coroutines/StateFlow.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

namespace tanvex::common::database {

// Change notices of committed writes, per table (main thread). An observed query notes the
// version of its tables before it runs and then waits for a change of it: every notice that
// arrives meanwhile merges into one wake-up, so the query runs once more for all of them.
class InvalidationTracker {
public:
    void notify(const QSet<QString>& tables);
    [[nodiscard]] quint64 version(const QStringList& tables) const;
    // Returns once the version of `tables` is no longer `seen` (at once when it already is not).
    coroutines::Task<void> waitForChange(QStringList tables, quint64 seen) const;

private:
    std::map<QString, quint64> m_versions;
    coroutines::MutableStateFlow<quint64> m_generation{0};
};

} // namespace tanvex::common::database
