#pragma once

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/network/http/HttpClient.h"
#include "common/core/network/ip/IpCountryEntry.h"
#include "common/core/network/ip/IpDataLoader.h"

#include <memory>

namespace tanvex::common::network {

// Where the IP-geolocation service is reached (both are settings).
struct IpServiceAddress {
    QString scheme = QStringLiteral("http");
    QString host = QStringLiteral("ip-api.com"); // a host name, with ":port" when needed
};

// The service's answers are outside input: at most this many bytes are read.
inline constexpr qint64 kMaxIpAnswerBytes = 64 * 1024;

// Lookups go through `api` (the plain client without metrics), the address and country each
// tried up to three times; nothing is read from the network at construction.
class IpDataLoaderImpl final : public IpDataLoader {
public:
    // `countryEntry`: the settings property of "ip_country"; `scope`: the application scope,
    // which holds the country-code stream.
    IpDataLoaderImpl(std::shared_ptr<HttpClient> api, std::shared_ptr<IpCountryEntry> countryEntry,
                     IpServiceAddress service, coroutines::CoroutineScope scope);

    [[nodiscard]] QString countryCode() const override;
    [[nodiscard]] coroutines::StateFlow<QString> countryCodeFlow() const override { return m_countryCodeFlow; }
    [[nodiscard]] coroutines::Task<void> awaitInitialization() override;
    [[nodiscard]] coroutines::Task<void> fetchCountry() override;
    [[nodiscard]] coroutines::Task<std::optional<QString>> ip() override;
    [[nodiscard]] coroutines::Task<std::optional<json::JsonValue>> ipInfo() override;

    struct Source {
        QString pathAndQuery;
        QString member;
    };

private:
    coroutines::Task<QString> trySources(QList<Source> sources);
    [[nodiscard]] std::optional<QUrl> address(const QString& pathAndQuery) const;

    std::shared_ptr<HttpClient> m_api;
    std::shared_ptr<IpCountryEntry> m_countryEntry;
    IpServiceAddress m_service;
    coroutines::StateFlow<QString> m_countryCodeFlow;
    coroutines::MutableStateFlow<bool> m_initialized{false};
    QList<Source> m_addressSources;
    QList<Source> m_countrySources;
};

// The member `name` of the JSON object `text` as text (a string without its quotes, a number,
// Boolean or null as its JSON text); fails with "No such field: " + name otherwise.
[[nodiscard]] Result<QString> extractMember(const QString& text, const QString& name);

} // namespace tanvex::common::network
