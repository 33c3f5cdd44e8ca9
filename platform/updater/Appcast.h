#pragma once

#include "common/core/result/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tanvex::platform::updater {

// One update of an appcast feed: an RSS item with an enclosure.
struct AppcastItem {
    QString version; // sparkle:version (the build version compared)
    QString shortVersionString; // the version shown to the user
    QUrl url;
    qint64 length = 0;
    QByteArray edSignature; // decoded Base64 Ed25519 signature of the download
};

// The items of an RSS appcast that carry an enclosure with a URL, a version and a signature
// (others are skipped). Malformed XML fails.
[[nodiscard]] common::Result<QList<AppcastItem>> parseAppcast(const QByteArray& xml);

// Compares dotted versions numerically part by part ("1.10" > "1.9", "1.0" == "1"); a
// non-numeric part compares as text.
[[nodiscard]] int compareVersions(const QString& a, const QString& b);

// The newest item whose version is above `runningVersion`, or none.
[[nodiscard]] std::optional<AppcastItem> newestItemAbove(const QList<AppcastItem>& items,
                                                         const QString& runningVersion);

} // namespace tanvex::platform::updater
