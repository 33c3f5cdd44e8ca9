#pragma once

#include <QHashFunctions>
#include <QString>

namespace tanvex::common::websites {

// One website shortcut and one row of the table websites.
struct WebsiteEntity {
    QString id;
    QString url;
    QString iconUrl;
    QString title;
    qint64 addedAt = 0;

    bool operator==(const WebsiteEntity&) const = default;
};

[[nodiscard]] inline size_t qHash(const WebsiteEntity& w, size_t seed = 0)
{
    return qHashMulti(seed, w.id, w.url, w.iconUrl, w.title, w.addedAt);
}

} // namespace tanvex::common::websites
