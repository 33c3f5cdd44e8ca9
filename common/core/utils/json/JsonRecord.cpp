/*
 * Holds the parts of record, enumeration and family coding that do not depend on the coded type.
 * Encoding asks a per-thread flag whether default values are written, and a scope object sets and
 * restores that flag. Decoding looks members up through a position hint carried from field to
 * field, and reports failures by exceptions that gain key names as they pass outward.
 */
#include "common/core/utils/json/JsonRecord.h"

#include <QStringList>

namespace tanvex::common::json::detail {

namespace {

thread_local bool t_encodeDefaults = false;

} // namespace

bool encodingDefaults()
{
    return t_encodeDefaults;
}

EncodeOptionsScope::EncodeOptionsScope(JsonEncodeOptions options) : m_previous(t_encodeDefaults)
{
    // m_previous already holds the old value here, so nested scopes must end in reverse order of
    // creation to restore it correctly.
    t_encodeDefaults = options.encodeDefaults;
}

EncodeOptionsScope::~EncodeOptionsScope()
{
    t_encodeDefaults = m_previous;
}

bool sameKey(const QString& text, std::string_view latin1)
{
    if (text.size() != qsizetype(latin1.size())) {
        return false;
    }
    const QChar* s = text.constData();
    for (const char c : latin1) {
        // Without the cast, a signed char such as 0xE9 would turn negative and never match U+00E9.
        if ((s++)->unicode() != static_cast<unsigned char>(c)) {
            return false;
        }
    }
    return true;
}

qsizetype findMember(const JsonObject& object, std::string_view key, qsizetype& hint)
{
    // For members a, b, c and fields a, c: a matches at 0 and moves the hint to 1; c misses there,
    // is found at 2, and the hint becomes 3. A failed search leaves the hint alone.
    if (hint < object.size() && sameKey(object.at(hint).key, key)) {
        return hint++;
    }
    const qsizetype at = object.indexOf(QLatin1StringView(key.data(), qsizetype(key.size())));
    if (at >= 0) {
        hint = at + 1;
    }
    return at;
}

void failMissing(std::string_view key, std::string_view typeName)
{
    failDecode(
        QStringLiteral("Field '%1' is required for type '%2', but it was missing").arg(latin1(key), latin1(typeName)));
}

void failMissing(const std::vector<std::string_view>& keys, std::string_view typeName)
{
    if (keys.size() == 1) {
        failMissing(keys.front(), typeName);
    }
    QStringList names;
    for (const std::string_view key : keys) {
        names << latin1(key);
    }
    failDecode(QStringLiteral("Fields [%1] are required for type '%2', but they were missing")
                   .arg(names.join(QStringLiteral(", ")), latin1(typeName)));
}

void failUnknownKey(const QString& key, std::string_view typeName)
{
    JsonDecodeError error(QStringLiteral("Key '%1' is not an element of type '%2'").arg(key, latin1(typeName)));
    error.prependKey(key);
    throw error;
}

void checkObjectKeys(const JsonObject& object, std::string_view typeName, bool typeKeyAllowed)
{
    for (const auto& [key, value] : object) {
        if (!(typeKeyAllowed && key == u"type")) {
            failUnknownKey(key, typeName);
        }
    }
}

QString familyType(const JsonObject& object, std::string_view familyName)
{
    const JsonValue* type = object.find(u"type");
    if (!type) {
        failDecode(QStringLiteral("Class discriminator 'type' is missing for family '%1'").arg(latin1(familyName)));
    }
    // Only errors from reading the value get "type" in their path; a missing discriminator is
    // reported against the object itself.
    try {
        return primitiveContent(*type);
    } catch (JsonDecodeError& e) {
        e.prependKey(u"type");
        throw;
    }
}

void failNotAMember(const QString& serialName, std::string_view familyName)
{
    failDecode(QStringLiteral("'%1' is not a type of family '%2'").arg(serialName, latin1(familyName)));
}

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace tanvex::common::json::detail
