#include "common/core/utils/json/JsonRecord.h"

namespace tanvex::common::json::detail {

namespace {

bool equals(const QString& text, std::string_view latin1)
{
    if (text.size() != qsizetype(latin1.size())) {
        return false;
    }
    const QChar* s = text.constData();
    for (const char c : latin1) {
        if ((s++)->unicode() != static_cast<unsigned char>(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

qsizetype findMember(const JsonObject& object, std::string_view key, qsizetype& hint)
{
    if (hint < object.size() && equals(object.at(hint).key, key)) {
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

QString latin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace tanvex::common::json::detail
