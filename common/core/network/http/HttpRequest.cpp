/*
 * Builds the requests that HttpClient sends. Bodies are made by the HttpBody factories, which pair
 * the bytes with a kind and a content type, and the request's setters change it in place and
 * return it, so calls can be chained. Form fields and query parameters share one percent-encoder,
 * so a space becomes %20 in both, not a plus sign.
 */
#include "common/core/network/http/HttpRequest.h"

namespace tanvex::common::network {

namespace {
// Unreserved characters of RFC 3986; everything else is percent-encoded in query and form parts.
const QByteArray kUnreserved = "-._~";

QByteArray encodeComponent(const QString& s)
{
    return QUrl::toPercentEncoding(s, kUnreserved);
}
} // namespace

HttpBody HttpBody::text(const QString& text, QByteArray contentType)
{
    return HttpBody{Kind::Text, std::move(contentType), text.toUtf8()};
}

HttpBody HttpBody::json(QByteArray utf8Json)
{
    return HttpBody{Kind::Text, QByteArrayLiteral("application/json"), std::move(utf8Json)};
}

HttpBody HttpBody::bytes(QByteArray data, QByteArray contentType)
{
    return HttpBody{Kind::Bytes, std::move(contentType), std::move(data)};
}

HttpBody HttpBody::form(const QList<std::pair<QString, QString>>& fields)
{
    QByteArray data;
    for (const auto& [name, value] : fields) {
        // A field adds at least its '=' sign, so the data is empty just before the first one, even
        // if that field has an empty name and value.
        if (!data.isEmpty()) {
            data += '&';
        }
        data += encodeComponent(name) + '=' + encodeComponent(value);
    }
    return HttpBody{Kind::Form, QByteArrayLiteral("application/x-www-form-urlencoded; charset=UTF-8"), data};
}

HttpRequest HttpRequest::get(QUrl url)
{
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::post(QUrl url, HttpBody body)
{
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    return r;
}

HttpRequest& HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    // Removing first leaves a single header of that name, whatever case it was written in; the new
    // one goes to the end of the list.
    headers.removeIf([&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
    return *this;
}

std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            return v;
        }
    }
    return std::nullopt;
}

HttpRequest& HttpRequest::addQueryParameter(const QString& name, const QString& value)
{
    // The existing query is read in encoded form so that its escapes survive being put back. With
    // "a=1" present, adding b as "x y&z" gives "a=1&b=x%20y%26z".
    QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty()) {
        query += u'&';
    }
    query += QString::fromLatin1(encodeComponent(name) + '=' + encodeComponent(value));
    url.setQuery(query, QUrl::TolerantMode);
    return *this;
}

HttpRequest& HttpRequest::setJsonBody(QByteArray utf8Json)
{
    body = HttpBody::json(std::move(utf8Json));
    return *this;
}

} // namespace tanvex::common::network
