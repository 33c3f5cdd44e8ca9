// The network module's four HTTP clients as its own definitions wire them: each with its transport
// (plain or through the mutual-TLS provider), the common set-up, and the per-call metric on the
// unqualified and the "mtls" clients only.
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/di/Registry.h"
#include "common/core/network/NetworkClients.h"
#include "common/core/network/connectivity/tests/ConnectivityFakes.h"
#include "common/core/network/http/tests/NetworkTestSupport.h"
#include "common/core/network/mtls/MTLSHttpClientProvider.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/di/CNNetworkModule.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/Platform.h"
#include "common/presentation/lifecycle/AppLifecycle.h"
#include "tests/support/https_test_server/HttpsTestServer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tanvex::common::di {
namespace {

using network::HttpClient;

// Mutual-TLS clients without TLS (the test server is plain), each one remembered.
class RecordingMtlsProvider final : public network::MTLSHttpClientProvider {
public:
    // Runs the caller's set-up block on a fresh configuration, so the client carries whatever the
    // network module puts into it. The client is also kept in `made`, which lets the test tell by
    // pointer which clients were obtained through this provider.
    [[nodiscard]] std::shared_ptr<HttpClient> get(const std::function<void(network::HttpClientConfig&)>& block) override
    {
        network::HttpClientConfig config;
        block(config);
        auto client = std::make_shared<HttpClient>(std::move(config));
        made.push_back(client);
        return client;
    }
    std::vector<std::shared_ptr<HttpClient>> made;
};

// What the network module takes from the other modules.
std::shared_ptr<const Module> neighbours(std::shared_ptr<RecordingMtlsProvider> provider,
                                         std::shared_ptr<tracking::AnalyticsManager> analytics)
{
    return Module::create([provider, analytics](Module& m) {
        m.single<network::Connectivity>([] { return std::make_shared<network::testing::FakeConnectivity>(); });
        m.single<network::InternetProbe>([] { return std::make_shared<network::testing::FakeProbe>(); });
        m.single<lifecycle::AppLifecycle>([] { return std::make_shared<lifecycle::AppLifecycle>(); });
        m.single<network::MTLSHttpClientProvider>([provider] { return provider; });
        // Two levels: the outer lambda creates the Lazy that the registry stores, and the inner
        // one hands out the test's fake when the Lazy is resolved.
        m.single<tracking::AnalyticsManager::Lazy>([analytics] {
            return std::make_shared<tracking::AnalyticsManager::Lazy>([analytics] { return analytics; });
        });
        m.single<utils::AppIdentity>([] { return std::make_shared<utils::AppIdentityPreview>(); });
    });
}

// One row for each client: how it is looked up, whether it must come from the mutual-TLS provider,
// and whether a call through it records a metric.
struct ClientCase {
    const char* qualifier; // none: the unqualified client
    bool mutualTls;
    bool metered;
};

TEST(CNNetworkModuleTest, EachClientHasItsTransportAndOnlyTheUnqualifiedAndMtlsOnesRecordMetrics)
{
    // The metric reads the process's identity.
    try {
        (void)utils::identity();
    } catch (const app::UninitializedPropertyError&) {
        // Reached only when reading the identity threw because none was set; an identity installed
        // earlier in the process is kept.
        utils::setIdentity(utils::AppIdentityPreview::instance());
    }
    coroutines::ScopedVirtualClock clock;
    tests::HttpsTestServer server({{.name = QStringLiteral("plain"), .tls = false}}, tests::pkiDirectory());
    auto provider = std::make_shared<RecordingMtlsProvider>();
    auto analytics = std::make_shared<tracking::testing::FakeAnalyticsManager>();
    const auto registry = Registry::start({cnNetworkModule(), neighbours(provider, analytics)});
    const auto client = [&](const char* qualifier) {
        // A null qualifier selects the lookup without a name and is never turned into a text.
        return qualifier ? registry->get<HttpClient>(named(QString::fromLatin1(qualifier)))
                         : registry->get<HttpClient>();
    };

    const QUrl url(server.baseUrl(QStringLiteral("plain")) + QStringLiteral("/x"));
    const ClientCase cases[] = {
        {nullptr, false, true},
        {network::kNoAnalyticsClient, false, false},
        {network::kMtlsClient, true, true},
        {network::kNoAnalyticsMtlsClient, true, false},
    };
    std::vector<std::shared_ptr<HttpClient>> seen;
    for (const ClientCase& c : cases) {
        SCOPED_TRACE(c.qualifier ? c.qualifier : "unqualified");
        const auto http = client(c.qualifier);
        ASSERT_NE(http, nullptr);
        // A second lookup must return the same object, so the checks below speak about the one
        // client that every user of this qualifier gets.
        EXPECT_EQ(client(c.qualifier), http) << "a single";
        // Compared with the clients of the earlier rows only; the current one is added afterwards,
        // otherwise the count would be 1 at once.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), http), 0) << "a client of its own";
        seen.push_back(http);
        // Counts by pointer: a mutual-TLS client appears once among those the provider made, a
        // plain one not at all.
        EXPECT_EQ(std::count(provider->made.begin(), provider->made.end(), http), c.mutualTls ? 1 : 0);
        EXPECT_EQ(http->config().timeouts, (network::HttpTimeouts{7000, 7000, 7000}));
        // Has to stop the test on failure, since the next line reads element 0.
        ASSERT_EQ(http->config().responseHooks.size(), 1u);
        EXPECT_EQ(http->config().responseHooks[0].name, QStringLiteral("InternetReachedReporter"));

        // Drops what earlier rows recorded, so the count below belongs to this client's single
        // request. Without it the third row would see 2 calls, its own and that of the first.
        analytics->calls.clear();
        EXPECT_EQ(tests::drive(http->send(network::HttpRequest::get(url))).status, 200);
        // Lets work that the call left behind run before counting; otherwise a late metric could
        // be missed, whether expected or not.
        coroutines::settle(*clock);
        EXPECT_EQ(analytics->calls.size(), c.metered ? 1 : 0);
    }
    // The two mutual-TLS rows made four lookups between them, yet the provider was asked for two
    // clients only.
    EXPECT_EQ(provider->made.size(), 2u);
}

} // namespace
} // namespace tanvex::common::di
