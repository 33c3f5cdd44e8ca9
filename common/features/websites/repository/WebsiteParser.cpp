/*
 * Turns typed text into a normalised http(s) address, a title and an icon address, or refuses it.
 * The text is trimmed and given a scheme if it has none, then QUrl splits it and the patterns
 * judge its host. The title comes from the host as typed, while the stored address is the form
 * QUrl produces.
 */
#include "common/features/websites/repository/WebsiteParser.h"

#include "common/core/utils/UuidUtils.h"

#include <QRegularExpression>

namespace tanvex::common::websites {

namespace {
const QRegularExpression& schemePattern()
{
    static const QRegularExpression re(QStringLiteral("^[a-z][a-z0-9+.-]*://"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression& hostNamePattern()
{
    // Needs at least two labels, each starting and ending with a letter or digit. The last one is
    // two or more letters or an xn-- form, so "localhost", "example.c" and "example.c0m" fail.
    static const QRegularExpression
        re(QStringLiteral(
               "^(?:[\\p{L}\\p{N}](?:[\\p{L}\\p{N}-]*[\\p{L}\\p{N}])?\\.)+(?:\\p{L}{2,}|xn--[\\p{L}\\p{N}-]+)$"),
           QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}
const QRegularExpression& ipv4Pattern()
{
    static const QRegularExpression re(QStringLiteral("^\\d{1,3}(?:\\.\\d{1,3}){3}$"));
    return re;
}

// The host as typed (QUrl lower-cases it): the authority after "://" without user information
// and port.
QString typedHost(const QString& text)
{
    const qsizetype start = text.indexOf(QStringLiteral("://")) + 3;
    qsizetype end = start;
    while (end < text.size() && text[end] != u'/' && text[end] != u'?' && text[end] != u'#') {
        ++end;
    }
    QString authority = text.mid(start, end - start);
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        authority = authority.mid(at + 1);
    }
    // A host in brackets contains colons of its own, so it is left whole.
    if (const qsizetype colon = authority.lastIndexOf(u':'); colon >= 0 && !authority.startsWith(u'[')) {
        authority.truncate(colon);
    }
    return authority;
}

QString titleOf(const QString& host, bool ipv4)
{
    if (ipv4) {
        return host;
    }
    QString name = host.startsWith(QStringLiteral("www.")) ? host.mid(4) : host;
    if (const qsizetype dot = name.indexOf(u'.'); dot >= 0) {
        name.truncate(dot);
    }
    if (!name.isEmpty()) {
        name[0] = name[0].toTitleCase();
    }
    return name;
}
} // namespace

WebsiteParser::WebsiteParser(QUrl faviconService) : m_favicon(std::move(faviconService))
{
}

std::optional<WebsiteModel> WebsiteParser::parseInput(const QString& input) const
{
    QString text = input.trimmed();
    if (!schemePattern().match(text).hasMatch()) {
        text.prepend(QStringLiteral("https://"));
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") {
        return std::nullopt;
    }
    QString host = typedHost(text);
    // The typed spelling is kept only while it differs from QUrl's host in nothing but case;
    // otherwise the patterns and the title use QUrl's host.
    if (host.compare(url.host(), Qt::CaseInsensitive) != 0) {
        host = url.host();
    }
    const bool ipv4 = ipv4Pattern().match(host).hasMatch();
    if (!ipv4 && !hostNamePattern().match(host).hasMatch()) {
        return std::nullopt;
    }
    const QString address = url.toString(QUrl::FullyEncoded);
    QUrl icon = m_favicon;
    // A query already in the service address stays in front of the new parameters. Encoding the
    // site's address turns its own & and = into %26 and %3D, so they cannot split domain_url.
    QString query = icon.query(QUrl::FullyEncoded);
    if (!query.isEmpty()) {
        query += u'&';
    }
    query += QStringLiteral("sz=64&domain_url=") + QString::fromLatin1(QUrl::toPercentEncoding(address));
    icon.setQuery(query, QUrl::StrictMode);
    return WebsiteModel{utils::compactUUID(), address, icon.toString(QUrl::FullyEncoded), titleOf(host, ipv4)};
}

} // namespace tanvex::common::websites
