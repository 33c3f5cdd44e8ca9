#include "common/core/network/http/ContentType.h"

#include <QStringDecoder>

namespace tanvex::common::network {

namespace {

bool isTokenChar(QChar c)
{
    if (c.unicode() <= 32 || c.unicode() >= 127) {
        return false;
    }
    return !QStringView(u"()<>@,;:\\\"/[]?={}").contains(c);
}

bool isToken(QStringView s)
{
    if (s.isEmpty()) {
        return false;
    }
    for (QChar c : s) {
        if (!isTokenChar(c)) {
            return false;
        }
    }
    return true;
}

// Splits at ';' outside quoted strings.
QList<QString> splitParameters(const QString& text)
{
    QList<QString> parts;
    QString current;
    bool quoted = false;
    bool escaped = false;
    for (QChar c : text) {
        if (escaped) {
            current += c;
            escaped = false;
            continue;
        }
        if (quoted && c == u'\\') {
            current += c;
            escaped = true;
            continue;
        }
        if (c == u'"') {
            quoted = !quoted;
        }
        if (c == u';' && !quoted) {
            parts.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    parts.append(current);
    return parts;
}

QString unquote(QString value)
{
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"')) {
        QString out;
        const QStringView inner = QStringView(value).mid(1, value.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == u'\\' && i + 1 < inner.size()) {
                ++i;
            }
            out += inner[i];
        }
        return out;
    }
    return value;
}

} // namespace

std::optional<ContentType> ContentType::parse(QByteArrayView header)
{
    const QString text = QString::fromLatin1(header).trimmed();
    const QList<QString> parts = splitParameters(text);
    const QString mediaType = parts.front().trimmed();
    const qsizetype slash = mediaType.indexOf(u'/');
    if (slash <= 0) {
        return std::nullopt;
    }
    ContentType ct;
    ct.type = mediaType.left(slash).trimmed().toLower();
    ct.subtype = mediaType.mid(slash + 1).trimmed().toLower();
    if (!isToken(ct.type) || !isToken(ct.subtype)) {
        return std::nullopt;
    }
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString p = parts[i].trimmed();
        if (p.isEmpty()) {
            continue;
        }
        const qsizetype eq = p.indexOf(u'=');
        if (eq <= 0) {
            return std::nullopt;
        }
        const QString name = p.left(eq).trimmed().toLower();
        if (!isToken(name)) {
            return std::nullopt;
        }
        ct.parameters.append({name, unquote(p.mid(eq + 1).trimmed())});
    }
    return ct;
}

bool ContentType::matches(QStringView patternType, QStringView patternSubtype) const
{
    const auto part = [](QStringView pattern, const QString& value) {
        return pattern == u"*" || pattern.compare(value, Qt::CaseInsensitive) == 0;
    };
    return part(patternType, type) && part(patternSubtype, subtype);
}

bool ContentType::matches(QStringView pattern) const
{
    const qsizetype slash = pattern.indexOf(u'/');
    if (slash < 0) {
        return false;
    }
    return matches(pattern.left(slash), pattern.mid(slash + 1));
}

QString ContentType::charset() const
{
    for (const auto& [name, value] : parameters) {
        if (name == u"charset") {
            return value;
        }
    }
    return {};
}

QString decodeText(const QByteArray& body, const std::optional<ContentType>& contentType)
{
    const QString charset = contentType ? contentType->charset() : QString();
    if (!charset.isEmpty() && charset.compare(u"utf-8", Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid()) {
            return decoder.decode(body);
        }
    }
    return QString::fromUtf8(body);
}

} // namespace tanvex::common::network
