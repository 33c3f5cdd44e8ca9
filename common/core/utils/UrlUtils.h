#pragma once

#include "common/core/result/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <utility>

namespace tanvex::common::utils {

// The base URL with the pieces appended as path segments: each piece is split at "/", each
// segment percent-encoded as a path part, without a doubled "/" where the base path ends with
// one. The query and the other parts of the base stay. Fails when the base is not a URL.
[[nodiscard]] Result<QString> appendToUrl(const QString& base, const QStringList& pieces);

// "key=value" pairs joined by "&" in list order, without escaping and without a leading "?";
// a null key or value is written "null". An empty list gives the empty text.
[[nodiscard]] QString toUrlParameters(const QList<std::pair<QVariant, QVariant>>& pairs);

// Whether `address` is a valid https URL with a host.
[[nodiscard]] bool isHttpsAddress(const QUrl& address);
// Whether `url` is on the web site of `site`: both https addresses with a host, the same host
// and the same port (443 where none is given). A sub-domain or a look-alike host is another site.
[[nodiscard]] bool isOnSite(const QUrl& site, const QUrl& url);

} // namespace tanvex::common::utils
