#pragma once

#include <QHashFunctions>
#include <QString>

namespace tanvex::common::support {

// One stored support message and one row of the table messages.
struct SupportMessageEntity {
    qint64 id = 0;
    QString chatId;
    QString text;
    qint64 date = 0;
    bool read = false;

    bool operator==(const SupportMessageEntity&) const = default;
};

[[nodiscard]] inline size_t qHash(const SupportMessageEntity& m, size_t seed = 0)
{
    return qHashMulti(seed, m.id, m.chatId, m.text, m.date, m.read);
}

} // namespace tanvex::common::support
