#pragma once

#include "common/core/utils/json/OrderedMap.h"

#include <QString>

namespace tanvex::common::database {

// Keeps a map of texts in a TEXT column as the text of a JSON object (the params of metrics).
class MapConverter {
public:
    [[nodiscard]] QString fromMap(const json::OrderedMap<QString>& map) const;
    // Throws ErrorException (ErrorKind::Json) when the text is not a JSON object of texts.
    [[nodiscard]] json::OrderedMap<QString> toMap(const QString& text) const;
};

} // namespace tanvex::common::database
