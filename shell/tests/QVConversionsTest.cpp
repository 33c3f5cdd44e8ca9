/*
 * Checks what two shell classes pass on. QVConversions gets a recording analytics client, whose
 * event list shows what trackEvent sent and that setup and reportEmail sent nothing. TanvexUtils
 * gets a network challenge handler, and the dispositions it returns are compared for three
 * authentication methods, then once more with no handler at all.
 */
#include "shell/QVConversions.h"
#include "shell/TanvexUtils.h"

#include "common/core/utils/MainBundle.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace tanvex::shell;

TEST(QVConversions, EventsReachTheAnalyticsClientUnchanged)
{
    auto client = std::make_shared<tanvex::platform::RecordingAnalyticsClient>();
    QVConversions conversions(client);
    conversions.setup();
    conversions.reportEmail(QStringLiteral("a@b.c"), QStringLiteral("+100"));
    EXPECT_TRUE(client->events.empty());

    // The event list was still empty just above, so the two entries counted below come from these
    // two trackEvent calls alone.
    conversions.trackEvent(FBEvent::SignIn, true, {{QStringLiteral("tier"), QStringLiteral("vip")}});
    conversions.trackEvent(FBEvent::SignIn, false, {});
    ASSERT_EQ(client->events.size(), 2u);
    EXPECT_EQ(client->events[0].name, QStringLiteral("sign_in"));
    EXPECT_EQ(client->events[0].parameters.value(QStringLiteral("tier")).toString(), QStringLiteral("vip"));
    // The bool given as second argument adds no parameter: the call with true carries only tier,
    // the call with false carries nothing.
    EXPECT_EQ(client->events[0].parameters.size(), 1);
    EXPECT_TRUE(client->events[1].parameters.isEmpty());
}

TEST(TanvexUtilsChallenges, AreAnsweredByTheNetworkLayersDecisions)
{
    namespace network = tanvex::common::network;
    // The folder holds no bundle files, so the client certificate challenge has nothing to answer
    // with and is cancelled.
    QTemporaryDir emptyBundle;
    QStringList lines;
    auto handler = std::make_shared<network::MtlsChallengeHandler>(network::MtlsBundle{emptyBundle.path(),
                                                                                       QStringLiteral("unused")},
                                                                   [&](const QString& l) { lines.push_back(l); });
    TanvexUtils utils(std::make_shared<tanvex::platform::InMemoryKeychain>(), handler);
    const QString host = QStringLiteral("api.example.com");
    EXPECT_EQ(utils.handleMtlsChallenge({host, network::kMethodServerTrust}).disposition,
              network::MtlsDisposition::Cancel);
    EXPECT_EQ(utils.handleMtlsChallenge({host, network::kMethodClientCertificate}).disposition,
              network::MtlsDisposition::Cancel);
    EXPECT_EQ(utils.handleMtlsChallenge({host, QStringLiteral("HTTPBasic")}).disposition,
              network::MtlsDisposition::DefaultHandling);
    EXPECT_FALSE(lines.isEmpty());
    // Without a handler even HTTPBasic is cancelled, though the handler above left it to default
    // handling.
    TanvexUtils withoutHandler(std::make_shared<tanvex::platform::InMemoryKeychain>(), nullptr);
    EXPECT_EQ(withoutHandler.handleMtlsChallenge({host, QStringLiteral("HTTPBasic")}).disposition,
              network::MtlsDisposition::Cancel);
}
