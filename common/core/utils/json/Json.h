#pragma once

// The system's one JSON format. Every record is read and written through these entry points:
//   auto servers = fromJson<ServersResponse>(bytes);   // Result<ServersResponse>
//   QByteArray text = toJson(settings);
// Reading is lenient (bare strings and keys, quoted Booleans and numbers, unknown keys skipped)
// and never throws: malformed text and values that do not fit become ErrorKind::Json errors with
// the offset or the JSON path. Writing is compact, writes default values (except the elements of
// serial records that are written only when they differ from their default), leaves out empty
// optionals and throws only JsonEncodeError (NaN or infinite numbers, enum values without an id).
// Records declared with a serial descriptor read strictly (see JsonRecord.h).
// Declaring a record, enumeration or closed family: see JsonRecord.h.

#include "common/core/result/Error.h"
#include "common/core/utils/json/JsonCodec.h"
#include "common/core/utils/json/JsonReader.h"
#include "common/core/utils/json/JsonRecord.h"
#include "common/core/utils/json/JsonTreeHelpers.h"
#include "common/core/utils/json/JsonValue.h"
#include "common/core/utils/json/JsonWriter.h"
#include "common/core/utils/json/OrderedMap.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tanvex::common::json {

template <class T>
[[nodiscard]] Result<T> fromJsonValue(const JsonValue& value)
{
    try {
        return JsonCodec<T>::decode(value);
    } catch (const JsonDecodeError& e) {
        return failure(ErrorKind::Json, e.text());
    }
}

template <class T>
[[nodiscard]] Result<T> fromJson(QByteArrayView utf8)
{
    const Result<JsonValue> tree = parse(utf8);
    if (!tree) {
        return std::unexpected(tree.error());
    }
    return fromJsonValue<T>(*tree);
}

template <class T>
[[nodiscard]] Result<T> fromJson(QStringView text)
{
    const Result<JsonValue> tree = parse(text);
    if (!tree) {
        return std::unexpected(tree.error());
    }
    return fromJsonValue<T>(*tree);
}

template <class T>
[[nodiscard]] JsonValue toJsonValue(const T& value)
{
    return JsonCodec<T>::encode(value);
}

template <class T>
[[nodiscard]] QByteArray toJson(const T& value)
{
    return write(JsonCodec<T>::encode(value));
}

template <class T>
[[nodiscard]] QString toJsonString(const T& value)
{
    return writeString(JsonCodec<T>::encode(value));
}

// The same with the given options (JsonEncodeOptions::encodeDefaults writes every element).
template <class T>
[[nodiscard]] JsonValue toJsonValue(const T& value, JsonEncodeOptions options)
{
    const detail::EncodeOptionsScope scope(options);
    return JsonCodec<T>::encode(value);
}

template <class T>
[[nodiscard]] QByteArray toJson(const T& value, JsonEncodeOptions options)
{
    return write(toJsonValue(value, options));
}

template <class T>
[[nodiscard]] QString toJsonString(const T& value, JsonEncodeOptions options)
{
    return writeString(toJsonValue(value, options));
}

} // namespace tanvex::common::json
