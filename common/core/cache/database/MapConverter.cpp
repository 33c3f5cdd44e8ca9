/*
 * Converts a string map to JSON text and back through the json helpers; a failed parse leaves
 * toMap as an exception.
 */
#include "common/core/cache/database/MapConverter.h"

#include "common/core/utils/json/Json.h"

namespace tanvex::common::database {

QString MapConverter::fromMap(const json::OrderedMap<QString>& map) const
{
    return json::toJsonString(map);
}

json::OrderedMap<QString> MapConverter::toMap(const QString& text) const
{
    return valueOrThrow(json::fromJson<json::OrderedMap<QString>>(QStringView(text)));
}

} // namespace tanvex::common::database
