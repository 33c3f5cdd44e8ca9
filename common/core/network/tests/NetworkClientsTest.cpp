#include "common/core/network/NetworkClients.h"

#include "common/core/network/connectivity/tests/ConnectivityFakes.h"
#include "common/core/network/http/tests/NetworkTestSupport.h"
#include "common/core/network/metrics/tests/FakeAnalyticsEventSender.h"
#include "common/core/network/mtls/MTLSHttpClientProviderImpl.h"
#include "tests/support/https_test_server/HttpsTestServer.h"

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

using coroutines::CoroutineScope;
using tests::drive;
using tests::HttpsTestServer;

TEST(NetworkClients, CommonSetUp)
{
    HttpClientConfig config;
    setup(config, {});
    EXPECT_EQ(config.timeouts, (HttpTimeouts{7000, 7000, 7000}));
    EXPECT_EQ(config.jsonContentTypes, QList<QByteArray>({"application/json", "text/plain"}));
    ASSERT_EQ(config.responseHooks.size(), 1u);
    EXPECT_EQ(config.responseHooks[0].name, QStringLiteral("InternetReachedReporter"));
}

TEST(NetworkClients, OnlyTheUnqualifiedAndMtlsClientsRecordMetrics)
{
    coroutines::ScopedVirtualClock vclock;
    HttpsTestServer server({{.name = QStringLiteral("plain"), .tls = false}}, tests::pkiDirectory());
    auto scope = CoroutineScope::create(true);
    coroutines::MutableStateFlow<bool> foreground(true);
    auto connectivity =
        std::make_shared<ConnectivityManager>(std::make_shared<testing::FakeConnectivity>(), foreground.asFlow(),
                                              std::make_shared<testing::FakeProbe>(), scope);
    auto sender = std::make_shared<testing::FakeAnalyticsEventSender>();
    MTLSHttpClientProviderImpl provider(std::make_shared<MtlsChallengeHandler>(MtlsBundle{}, [](const QString&) {}));
    int interceptors = 0;
    const NetworkClients clients = createNetworkClients(provider, connectivity, [&] {
        ++interceptors;
        return std::make_shared<MetricInterceptor>([sender] { return sender; }, utils::AppIdentityPreview::instance());
    });
    EXPECT_EQ(interceptors, 2);

    const QUrl url(server.baseUrl(QStringLiteral("plain")) + QStringLiteral("/x"));
    for (const auto& [client, metered] :
         {std::pair{clients.noAnalyticsClient, false}, std::pair{clients.noAnalyticsMtlsClient, false},
          std::pair{clients.client, true}, std::pair{clients.mtls, true}}) {
        sender->events.clear();
        EXPECT_EQ(client->config().timeouts.requestMs, 7000);
        EXPECT_EQ(drive(client->send(HttpRequest::get(url))).status, 200);
        EXPECT_EQ(sender->events.size(), metered ? 1 : 0);
    }
    scope.cancel();
}

} // namespace
} // namespace tanvex::common::network
