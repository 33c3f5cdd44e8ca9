/*
 * Fetches the account token, then the configured link, combines them into one URL and hands it to
 * the browser callback. accountPageUrl takes the decision without side effects and adds the token
 * only after the site check. A link that can't be used ends invoke with an exception before the
 * browser is reached.
 */
#include "common/core/utils/AppWebLauncher.h"

#include "common/core/utils/UrlUtils.h"

#include <QUrl>

namespace tanvex::common::utils {

AppWebLauncher::AppWebLauncher(AccountToken account, WebSignInLink configs, OpenUrl browser, QString serviceWebSite)
    : m_account(std::move(account)),
      m_configs(std::move(configs)),
      m_browser(std::move(browser)),
      m_serviceWebSite(std::move(serviceWebSite))
{
}

Result<QString> AppWebLauncher::accountPageUrl(const QString& link, const QString& token, const QString& serviceWebSite)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        return failure(ErrorKind::InvalidArgument, QStringLiteral("The web sign-in link is no URL"));
    }
    if (token.trimmed().isEmpty() || !isOnSite(QUrl(serviceWebSite, QUrl::StrictMode), url)) {
        return url.toString(QUrl::FullyEncoded);
    }
    const Result<QString> profile = appendToUrl(link, {QStringLiteral("profile")});
    if (!profile) {
        return profile;
    }
    QUrl withToken(*profile, QUrl::StrictMode);
    QString query = withToken.query(QUrl::FullyEncoded);
    if (!query.isEmpty()) {
        query += QLatin1Char('&');
    }
    // Percent-encoding keeps "&", "=" or "+" in the token from being read as query syntax: the
    // query "a=1" and the token "b+c" give "a=1&xvrsh=b%2Bc".
    query += QStringLiteral("xvrsh=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
    withToken.setQuery(query, QUrl::StrictMode);
    return withToken.toString(QUrl::FullyEncoded);
}

coroutines::Task<void> AppWebLauncher::invoke()
{
    const std::optional<QString> token = co_await m_account();
    const QString link = co_await m_configs();
    // A missing token becomes an empty string, which selects the plain link.
    const Result<QString> url = accountPageUrl(link, token.value_or(QString()), m_serviceWebSite);
    if (!url) {
        throw ErrorException(url.error());
    }
    m_browser(*url);
}

} // namespace tanvex::common::utils
