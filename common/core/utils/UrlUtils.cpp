#include "common/core/utils/UrlUtils.h"

#include <QUrl>

namespace tanvex::common::utils {

namespace {
constexpr int HttpsPort = 443;
} // namespace

Result<QString> appendToUrl(const QString& base, const QStringList& pieces)
{
    QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("Not a URL: %1").arg(url.errorString()));
    }
    QString path = url.path(QUrl::FullyEncoded);
    if (path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    for (const QString& piece : pieces) {
        for (const QString& segment : piece.split(QLatin1Char('/'))) {
            path += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(segment, "!$&'()*+,;=:@"));
        }
    }
    url.setPath(path, QUrl::StrictMode);
    return url.toString(QUrl::FullyEncoded);
}

QString toUrlParameters(const QList<std::pair<QVariant, QVariant>>& pairs)
{
    const auto text = [](const QVariant& v) { return v.isNull() ? QStringLiteral("null") : v.toString(); };
    QStringList parts;
    parts.reserve(pairs.size());
    for (const auto& [key, value] : pairs) {
        parts.append(text(key) + QLatin1Char('=') + text(value));
    }
    return parts.join(QLatin1Char('&'));
}

bool isHttpsAddress(const QUrl& address)
{
    return address.isValid() && address.scheme() == QStringLiteral("https") && !address.host().isEmpty();
}

bool isOnSite(const QUrl& site, const QUrl& url)
{
    // QUrl keeps schemes and host names in lower case.
    return isHttpsAddress(site) && isHttpsAddress(url) && url.host() == site.host() &&
           url.port(HttpsPort) == site.port(HttpsPort);
}

} // namespace tanvex::common::utils
