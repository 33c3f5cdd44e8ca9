/*
 * Looks up headers without regard to case and derives the content type, the decoded text and the
 * status line's text from them on each call, caching nothing.
 */
#include "common/core/network/http/HttpResponse.h"

namespace tanvex::common::network {

std::optional<QByteArray> HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            return v;
        }
    }
    return std::nullopt;
}

// Empty both when the header is absent and when its value does not parse.
std::optional<ContentType> HttpResponse::contentType() const
{
    const auto value = header("Content-Type");
    if (!value) {
        return std::nullopt;
    }
    return ContentType::parse(*value);
}

QString HttpResponse::text() const
{
    return decodeText(body, contentType());
}

QString HttpResponse::statusText() const
{
    return QString::number(status) + u' ' + QString::fromLatin1(reasonPhrase);
}

} // namespace tanvex::common::network
