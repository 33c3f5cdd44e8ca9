// The set-up every client gets. The four clients themselves, with their transports and metric
// hooks, are tested through the network registry module's own wiring (common/di/tests).
#include "common/core/network/NetworkClients.h"

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

TEST(NetworkClients, CommonSetUp)
{
    HttpClientConfig config;
    setup(config, {});
    EXPECT_EQ(config.timeouts, (HttpTimeouts{7000, 7000, 7000}));
    EXPECT_EQ(config.jsonContentTypes, QList<QByteArray>({"application/json", "text/plain"}));
    ASSERT_EQ(config.responseHooks.size(), 1u);
    EXPECT_EQ(config.responseHooks[0].name, QStringLiteral("InternetReachedReporter"));
}

} // namespace
} // namespace tanvex::common::network
