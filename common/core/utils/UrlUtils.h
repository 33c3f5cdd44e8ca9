#pragma once

#include "common/core/result/Error.h"

#include <QList>
#include <QString>
#include <QStringList>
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

} // namespace tanvex::common::utils
