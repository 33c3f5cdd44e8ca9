/*
 * Blanks credential values in JSON text and in encoded queries while keeping names and structure.
 * Both entry points ask isCredentialMember, which compares against one list, so a name added there
 * counts for both forms. JSON is parsed, copied recursively and written again; a query is split
 * and edited in its encoded form.
 */
#include "common/core/network/metrics/SecretRedaction.h"

#include "common/core/utils/json/Json.h"

#include <QUrl>

namespace tanvex::common::network {

namespace {

using json::JsonArray;
using json::JsonObject;
using json::JsonValue;

// `changed` is passed down the recursion and is set but not cleared, so one hit at any depth
// reaches the caller.
JsonValue redact(const JsonValue& value, bool& changed)
{
    if (value.isArray()) {
        JsonArray out;
        out.reserve(value.array().size());
        for (const JsonValue& item : value.array()) {
            out.append(redact(item, changed));
        }
        return JsonValue::fromArray(std::move(out));
    }
    if (value.isObject()) {
        JsonObject out;
        out.reserve(value.object().size());
        for (const auto& entry : value.object()) {
            // A match replaces the value without descending into it, whatever its type:
            // {"newPwd":{"v":1}} becomes {"newPwd":""}.
            if (isCredentialMember(entry.key)) {
                changed = true;
                out.insert(entry.key, JsonValue::string(QString()));
            } else {
                out.insert(entry.key, redact(entry.value, changed));
            }
        }
        return JsonValue::fromObject(std::move(out));
    }
    return value;
}

} // namespace

const QStringList& credentialMembers()
{
    static const QStringList names = {QStringLiteral("token"),       QStringLiteral("aToken"),
                                      QStringLiteral("password"),    QStringLiteral("tempPwd"),
                                      QStringLiteral("reset_token"), QStringLiteral("code"),
                                      QStringLiteral("pwd"),         QStringLiteral("newPwd")};
    return names;
}

bool isCredentialMember(QStringView name)
{
    for (const QString& n : credentialMembers()) {
        if (name.compare(n, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QString redactJsonSecrets(const QString& text)
{
    const auto tree = json::parse(text);
    if (!tree || !(tree->isObject() || tree->isArray())) {
        return text;
    }
    bool changed = false;
    const JsonValue redacted = redact(*tree, changed);
    // Writing the tree again could change spacing or the spelling of a number such as 1.50, so
    // without a hit the input is returned.
    return changed ? json::writeString(redacted) : text;
}

QString redactQuerySecrets(const QString& encodedQuery)
{
    if (encodedQuery.isEmpty()) {
        return encodedQuery;
    }
    QStringList parts = encodedQuery.split(u'&');
    for (QString& part : parts) {
        const qsizetype eq = part.indexOf(u'=');
        // Decoded for the comparison alone: "%74oken=x" matches "token" and becomes "%74oken=".
        const QString name = QUrl::fromPercentEncoding((eq < 0 ? part : part.left(eq)).toUtf8());
        if (isCredentialMember(name)) {
            part = (eq < 0 ? part : part.left(eq)) + u'=';
        }
    }
    return parts.join(u'&');
}

} // namespace tanvex::common::network
