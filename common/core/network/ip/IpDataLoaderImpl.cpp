/*
 * Looks up the device's address, its country and a full description from one HTTP service, and
 * turns an ordinary failure into none or an unchanged setting. The address and country lookups
 * both run through trySources, which walks a list of three equal sources, while ipInfo sends a
 * single request. fetchCountry writes the code only to the settings entry; the entry's flow
 * carries it back into m_countryCodeFlow, from which countryCode reads. m_initialized turns true
 * at the end of fetchCountry and is not reset, so awaitInitialization depends on someone calling
 * fetchCountry.
 */
#include "common/core/network/ip/IpDataLoaderImpl.h"

#include "common/core/coroutines/Job.h"
#include "common/core/utils/json/Json.h"

namespace tanvex::common::network {

using coroutines::Task;

namespace {

const QString kAddressPath = QStringLiteral("/json/?fields=query");
const QString kCountryPath = QStringLiteral("/json/?fields=countryCode");
const QString kDescriptionPath = QStringLiteral("/json");

// The caller's own cancellation; a time limit inside the work is an ordinary failure.
bool callerCancelled(const coroutines::Context& ctx)
{
    return ctx.job->isCancelled();
}

} // namespace

Result<QString> extractMember(const QString& text, const QString& name)
{
    const auto tree = json::parse(text);
    if (tree && tree->isObject()) {
        // A JSON null counts as found: {"query":null} gives the text "null", while an object or
        // array falls through to the failure.
        if (const json::JsonValue* member = tree->find(name); member && (member->isPrimitive() || member->isNull())) {
            return member->content();
        }
    }
    return failure(ErrorKind::Unexpected, QStringLiteral("No such field: ") + name);
}

// The country stream is built from m_countryEntry, not from the parameter, which is already moved
// from. That relies on m_countryEntry being declared before m_countryCodeFlow.
IpDataLoaderImpl::IpDataLoaderImpl(std::shared_ptr<HttpClient> api, std::shared_ptr<IpCountryEntry> countryEntry,
                                   IpServiceAddress service, coroutines::CoroutineScope scope)
    : m_api(std::move(api)),
      m_countryEntry(std::move(countryEntry)),
      m_service(std::move(service)),
      m_countryCodeFlow(
          coroutines::stateIn(coroutines::map(m_countryEntry->flow(),
                                              [](std::optional<QString> v) { return v.value_or(QString()); }),
                              scope, QString())),
      m_addressSources(3, Source{kAddressPath, QStringLiteral("query")}),
      m_countrySources(3, Source{kCountryPath, QStringLiteral("countryCode")})
{
}

QString IpDataLoaderImpl::countryCode() const
{
    return m_countryCodeFlow.value();
}

Task<void> IpDataLoaderImpl::awaitInitialization()
{
    const auto initialized = m_initialized.asStateFlow();
    co_await initialized.waitUntil([](bool v) { return v; });
}

std::optional<QUrl> IpDataLoaderImpl::address(const QString& pathAndQuery) const
{
    const QString scheme = m_service.scheme.toLower();
    if ((scheme != u"http" && scheme != u"https") || m_service.host.isEmpty()) {
        return std::nullopt;
    }
    QUrl url(scheme + QStringLiteral("://") + m_service.host + pathAndQuery, QUrl::StrictMode);
    // A host such as "user:pw@host" parses, but is refused for its user info.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) {
        return std::nullopt;
    }
    return url;
}

// The list is taken by value so that it lives in the coroutine frame across every suspension.
Task<QString> IpDataLoaderImpl::trySources(QList<Source> sources)
{
    const coroutines::Context ctx = co_await coroutines::currentContext();
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const bool last = i == sources.size() - 1;
        try {
            const auto url = address(sources[i].pathAndQuery);
            if (!url) {
                // Caught by the handler below like a failed request, so a bad address uses up all
                // rounds without sending anything.
                throw ErrorException(Error(ErrorKind::InvalidArgument, QStringLiteral("Invalid IP service address")));
            }
            HttpRequest request = HttpRequest::get(*url);
            request.maxResponseBytes = kMaxIpAnswerBytes;
            const HttpResponse response = co_await m_api->send(std::move(request));
            // The status is not looked at: a 500 reply that holds the member is a success.
            co_return valueOrThrow(extractMember(response.text(), sources[i].member));
        } catch (const coroutines::CancelledError&) {
            // With the caller's job still active, the cancellation came from a time limit and the
            // next source gets its turn. A cancelled caller must leave here, or the loop would go
            // on sending requests.
            if (last || callerCancelled(ctx)) {
                throw;
            }
        } catch (...) {
            if (last) {
                throw;
            }
        }
    }
    // Reached only with an empty list, since the last round returns or throws.
    throw ErrorException(Error::allItemsFailed());
}

Task<std::optional<QString>> IpDataLoaderImpl::ip()
{
    std::optional<QString> result;
    try {
        result = co_await trySources(m_addressSources);
    } catch (const coroutines::CancelledError&) {
        throw;
    } catch (...) {
    }
    co_return result;
}

Task<void> IpDataLoaderImpl::fetchCountry()
{
    const coroutines::Context ctx = co_await coroutines::currentContext();
    std::optional<QString> code;
    try {
        code = co_await trySources(m_countrySources);
    } catch (const coroutines::CancelledError&) {
        if (callerCancelled(ctx)) {
            throw;
        }
        // a time limit inside the lookup: an ordinary failure
    } catch (...) {
    }
    if (code) {
        co_await m_countryEntry->set(code);
    }
    // Set after the write and also after a failed lookup, so waiters are released either way.
    m_initialized.setValue(true);
}

Task<std::optional<json::JsonValue>> IpDataLoaderImpl::ipInfo()
{
    std::optional<json::JsonValue> result;
    try {
        const auto url = address(kDescriptionPath);
        if (url) {
            HttpRequest request = HttpRequest::get(*url);
            request.maxResponseBytes = kMaxIpAnswerBytes;
            const HttpResponse response = co_await m_api->send(std::move(request));
            if (const auto body = m_api->jsonBody(response)) {
                if (auto tree = json::parse(QByteArrayView(*body)); tree && tree->isObject()) {
                    result = std::move(*tree);
                }
            }
        }
    } catch (const coroutines::CancelledError&) {
        throw;
    } catch (...) {
    }
    co_return result;
}

} // namespace tanvex::common::network
