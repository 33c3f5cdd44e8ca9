#include "common/core/app/App.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/network/http/HttpClient.h"
#include "common/core/network/metrics/MetricInterceptor.h"
#include "common/core/tracking/analytics/testing/FakeAnalyticsManager.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/Platform.h"

#include <gtest/gtest.h>

namespace tanvex::common::tracking {
namespace {

using coroutines::Task;

// A request that is still waiting for its answer.
class Unanswered final : public network::HttpSendInterceptor {
public:
    Task<network::HttpResponse> intercept(network::HttpSender& sender, network::HttpRequest request,
                                          network::HttpClient&) override
    {
        co_await coroutines::delay(60000);
        co_return co_await sender.execute(std::move(request));
    }
};

// The program ends with a request of the application scope in flight: the request is cancelled,
// its metric is sent, and the analytics manager launches the sending into the application scope,
// which is ending. That work never starts, and nothing is left running after the end.
TEST(MetricAtTheEndTest, TheMetricOfARequestCancelledByTheEndIsNotSentAfterIt)
{
    coroutines::ScopedVirtualClock clock;
    utils::setIdentity(utils::AppIdentityPreview::instance());
    auto analytics = std::make_shared<testing::FakeAnalyticsManager>();
    network::HttpClient client(network::HttpClientConfig{});
    client.addSendInterceptor(std::make_shared<network::MetricInterceptor>([analytics] { return analytics; },
                                                                           utils::AppIdentityPreview::instance()));
    client.addSendInterceptor(std::make_shared<Unanswered>());
    app::applicationScope().launch([&client]() -> Task<void> {
        (void)co_await client.send(network::HttpRequest::get(QUrl(QStringLiteral("https://api.tanvex.test/rest/x"))));
    });

    app::endApplicationScope();
    clock->advanceUntilIdle();

    EXPECT_TRUE(analytics->calls.isEmpty()) << "the metric was sent after the end";
    EXPECT_EQ(app::applicationScope().job()->activeChildren(), 0u);
    utils::setIdentity(nullptr);
}

} // namespace
} // namespace tanvex::common::tracking
