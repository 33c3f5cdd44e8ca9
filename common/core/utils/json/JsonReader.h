#pragma once

#include "common/core/result/Error.h"
#include "common/core/utils/json/JsonValue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>

#include <optional>
#include <string_view>

namespace tanvex::common::json {

// Deepest nesting of arrays and objects that parse accepts.
inline constexpr int kMaxJsonDepth = 512;

// Reads one JSON value, leniently as the system's JSON format wants:
// - string values and object keys may stand without quotes. A bare token (a run of characters
//   other than whitespace, control characters, quotes and {}[]:,) reads as null when it is null, as a literal when it
//   is true, false or a JSON number, and as a string otherwise;
// - everything else is strict: no comments, no trailing commas, nothing but whitespace after the
//   value, only JSON escapes, at most kMaxJsonDepth levels of nesting.
// Raw control characters inside quoted strings are kept; invalid UTF-8 and unpaired surrogate
// escapes become U+FFFD. Failures are ErrorKind::Json and name the byte offset, as in
// "Unexpected JSON token at offset 17: expected ':' but found '}'".
[[nodiscard]] Result<JsonValue> parse(QByteArrayView utf8);
// The same for UTF-16 text; offsets then count the bytes of its UTF-8 form.
[[nodiscard]] Result<JsonValue> parse(QStringView text);

// A document cut for reading its one long array element by element (on several threads, say,
// holding one element's tree at a time): `rest` is the document with the array emptied,
// `elements` the text of each of the array's elements, in order, as views into the document that
// was cut (valid for as long as it is). Reading `rest` and the elements gives what reading the
// document gives.
struct ArrayParts {
    QByteArray rest;
    QList<QByteArrayView> elements;
};
// The parts of the array that the member `key` of the root object holds. None when a quick scan
// cannot tell the document has that shape (the member missing, given twice or not an array, an
// escaped key in the root, something parse would refuse between the elements, elements nested
// more than a few levels): reading the whole document then says what it holds or what is wrong.
[[nodiscard]] std::optional<ArrayParts> splitArrayMember(QByteArrayView utf8, std::string_view key);

} // namespace tanvex::common::json
