#include "common/core/network/domains/DomainsManagerImpl.h"

#include "common/core/coroutines/Job.h"
#include "common/core/utils/UrlUtils.h"
#include "common/core/utils/UuidUtils.h"

#include <QUrl>

namespace tanvex::common::network {

using coroutines::Task;

QString prepareDomainUrl(const QString& domainUrl, const std::optional<QString>& path, const QString& apiAppTitle)
{
    const auto invalid = [] {
        return ErrorException(Error(ErrorKind::InvalidArgument, QStringLiteral("Invalid API domain address")));
    };
    QString address = utils::replaceWildcards(domainUrl);
    if (path) {
        // Leading and doubled "/" would make empty segments after the address's own "/".
        const QString segments = path->split(u'/', Qt::SkipEmptyParts).join(u'/');
        if (!segments.isEmpty()) {
            const Result<QString> joined = utils::appendToUrl(address, {segments});
            if (!joined) {
                throw invalid();
            }
            address = *joined;
        }
    }
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        throw invalid();
    }
    QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty()) {
        query += u'&';
    }
    query += QStringLiteral("appTitle=") + QString::fromLatin1(QUrl::toPercentEncoding(apiAppTitle));
    url.setQuery(query, QUrl::TolerantMode);
    return url.toString(QUrl::FullyEncoded);
}

DomainsManagerImpl::DomainsManagerImpl(std::shared_ptr<ApiDomainsSource> configs,
                                       std::shared_ptr<const utils::AppIdentity> identity,
                                       std::shared_ptr<HttpClient> clientMtls,
                                       std::shared_ptr<HttpClient> clientNoMetricMtls,
                                       std::shared_ptr<HttpClient> clientRegular,
                                       std::shared_ptr<HttpClient> clientNoMetricRegular)
    : m_configs(std::move(configs)),
      m_identity(std::move(identity)),
      m_clientMtls(std::move(clientMtls)),
      m_clientNoMetricMtls(std::move(clientNoMetricMtls)),
      m_clientRegular(std::move(clientRegular)),
      m_clientNoMetricRegular(std::move(clientNoMetricRegular))
{
}

Task<QList<DomainModel>> DomainsManagerImpl::getDomains()
{
    QList<DomainModel> domains;
    for (const QString& url : co_await m_configs->getApiDomainsMtls()) {
        domains.append({url, true});
    }
    for (const QString& url : co_await m_configs->getApiDomains()) {
        domains.append({url, false});
    }
    co_return domains;
}

HttpClient& DomainsManagerImpl::client(bool sendMetric, bool useMtls) const
{
    if (sendMetric) {
        return useMtls ? *m_clientMtls : *m_clientRegular;
    }
    return useMtls ? *m_clientNoMetricMtls : *m_clientNoMetricRegular;
}

Task<void> DomainsManagerImpl::executeAttempts(std::optional<QString> path, bool sendMetric, Attempt attempt)
{
    const coroutines::Context ctx = co_await coroutines::currentContext();
    const QList<DomainModel> domains = co_await getDomains();
    if (domains.isEmpty()) {
        throw ErrorException(Error(ErrorKind::Unexpected, QString::fromLatin1(kNoApiDomainsMessage)));
    }
    for (qsizetype i = 0; i < domains.size(); ++i) {
        const bool last = i == domains.size() - 1;
        try {
            const QString url = prepareDomainUrl(domains[i].url, path, m_identity->apiAppTitle());
            co_await attempt(client(sendMetric, domains[i].useMtls), url);
            co_return;
        } catch (const coroutines::CancelledError&) {
            // A time limit inside the block moves on; the caller's own cancellation never does.
            if (last || ctx.job->isCancelled()) {
                throw;
            }
        } catch (...) {
            if (last) {
                throw;
            }
        }
    }
}

} // namespace tanvex::common::network
