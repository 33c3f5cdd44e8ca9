/*
 * Checks how buildMetricEvent merges static, account, config, attribution and event parameters
 * into one ordered list, how computeStaticParams makes the static ones and how
 * attributionParamName renames the attribution ones. Tests go through the fixture's build(), which
 * wraps the values in a TrackingEvent for table "t" and passes the other sources on. Key order is
 * checked as well as values, because a later source replaces a value while the key keeps its first
 * place. Elapsed time comes from the virtual clock, so nothing waits for real.
 */
#include "common/core/tracking/analytics/MetricParams.h"

#include "common/core/coroutines/TestDriver.h"
#include "common/core/tracking/analytics/tests/AnalyticsFakes.h"
#include "common/core/utils/Platform.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tanvex::common::tracking {
namespace {

using testing::FakeAppInfo;

// Text that does not parse gives an empty object rather than an error, so a typo in a test literal
// shows up as missing account fields.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

class MetricParamsTest : public ::testing::Test {
protected:
    // TrackingEvent takes its app from the current identity when none is passed, so build() needs
    // one to be set first.
    void SetUp() override { utils::setIdentity(utils::AppIdentityPreview::instance()); }

    MetricEvent build(const TrackingValues& values, const std::optional<MetricAccount>& account, bool common,
                      const MetricParams& statics = {}, const MetricParams& config = {},
                      const MetricParams& attribution = {})
    {
        return buildMetricEvent(TrackingEvent(QStringLiteral("t"), values), appInfo, account, statics, config,
                                attribution, common);
    }

    coroutines::ScopedVirtualClock clock;
    FakeAppInfo appInfo;
};

TEST_F(MetricParamsTest, WithoutCommonParametersOnlyTheAlwaysPartsAreSent)
{
    // With `common` off the static "session" is dropped, while the renamed attribution,
    // isLoggedIn, config and event values stay, in that order.
    const MetricEvent m =
        build({{QStringLiteral("own"), QStringLiteral("1")}}, std::nullopt, false,
              {{QStringLiteral("session"), QStringLiteral("S")}}, {{QStringLiteral("cfg"), QStringLiteral("2")}},
              {{QStringLiteral("~channel"), QStringLiteral("c")}});
    EXPECT_EQ(m.params, (MetricParams{{QStringLiteral("branchchannel"), QStringLiteral("c")},
                                      {QStringLiteral("isLoggedIn"), QStringLiteral("false")},
                                      {QStringLiteral("cfg"), QStringLiteral("2")},
                                      {QStringLiteral("own"), QStringLiteral("1")}}));
    // The id has the length of a UUID written with hyphens and without braces, in upper case.
    EXPECT_EQ(m.id.size(), 36);
    EXPECT_EQ(m.id, m.id.toUpper());
    EXPECT_EQ(m.app, 830);
    EXPECT_EQ(m.table, QStringLiteral("t"));
}

TEST_F(MetricParamsTest, CommonParametersInOrderAndLaterSourcesWin)
{
    // The session start lives outside the fixture, so it is reset here; otherwise the "0" expected
    // below could include time from another test.
    detail::resetSessionStart();
    const MetricAccount account = MetricAccount::fromJson(json(
        R"({"token":"T","user":{"email":"a@b.c","phone":"+1"},"metricParams":{"isBanned":"false","gone":null,"cfg":"acct"}})"));
    const MetricEvent m = build({{QStringLiteral("timestamp"), QStringLiteral("mine")}}, account, true,
                                {{QStringLiteral("appVersion"), QStringLiteral("1.0.0.txa")}},
                                {{QStringLiteral("cfg"), QStringLiteral("config")}});
    const QStringList keys = [&] {
        QStringList out;
        for (const auto& e : m.params) {
            out << e.key;
        }
        return out;
    }();
    // QJsonObject iterates sorted by key, hence cfg, gone, isBanned although the literal has them
    // the other way round. The event's "timestamp" replaced the common one in its place instead of
    // moving to the end.
    EXPECT_EQ(keys, (QStringList{"appVersion", "idfa", "deviceCode", "languageCode", "timestamp", "elapsedSinceLaunch",
                                 "email", "phone", "isLoggedIn", "cfg", "gone", "isBanned"}));
    EXPECT_EQ(m.params.value(u"timestamp"), QStringLiteral("mine"));
    EXPECT_EQ(m.params.value(u"deviceCode"), QStringLiteral("us"));
    EXPECT_EQ(m.params.value(u"elapsedSinceLaunch"), QStringLiteral("0"));
    EXPECT_EQ(m.params.value(u"email"), QStringLiteral("a@b.c"));
    EXPECT_EQ(m.params.value(u"isLoggedIn"), QStringLiteral("true"));
    // The key list above shows that a JSON null keeps its key; its value is sent empty.
    EXPECT_EQ(m.params.value(u"gone"), QString());
    EXPECT_EQ(m.params.value(u"cfg"), QStringLiteral("config"));

    // Advancing the clock by 5000 gives "5": the value is the time since the session start divided
    // by 1000.
    clock->advanceBy(5000);
    EXPECT_EQ(build({}, account, true).params.value(u"elapsedSinceLaunch"), QStringLiteral("5"));
}

TEST_F(MetricParamsTest, LoggedInNeedsANonBlankToken)
{
    struct Case {
        const char* account;
        const char* expected;
    };
    // The token is judged without its surrounding spaces: "" and "   " count as logged out just
    // like a missing token, while " x " counts as logged in.
    for (const Case& c : {Case{R"({"token":""})", "false"}, Case{R"({"token":"   "})", "false"},
                          Case{R"({"user":{}})", "false"}, Case{R"({"token":" x "})", "true"}}) {
        const MetricEvent m = build({}, MetricAccount::fromJson(json(c.account)), true);
        EXPECT_EQ(m.params.value(u"isLoggedIn"), QString::fromLatin1(c.expected)) << c.account;
        EXPECT_EQ(m.params.value(u"email"), QString()) << c.account;
    }
    // The "<absent>" default tells a missing key from an empty one: without an account, phone is
    // still sent, with an empty value.
    const MetricEvent none = build({}, std::nullopt, true);
    EXPECT_EQ(none.params.value(u"phone", QStringLiteral("<absent>")), QString());
}

TEST_F(MetricParamsTest, AttributionNamesKeepLettersAndDigitsOnly)
{
    // The result is "branch" plus the letters and digits of the name: "+is_first_session" loses
    // its "+" and both "_", an empty name leaves the bare prefix, and "ä" stays because letters
    // are not limited to ASCII.
    const std::vector<std::pair<QString, QString>> table = {{QStringLiteral("~channel"),
                                                             QStringLiteral("branchchannel")},
                                                            {QStringLiteral("+is_first_session"),
                                                             QStringLiteral("branchisfirstsession")},
                                                            {QString(), QStringLiteral("branch")},
                                                            {QStringLiteral("ä-1"), QStringLiteral("branchä1")}};
    for (const auto& [name, expected] : table) {
        EXPECT_EQ(attributionParamName(name), expected);
    }
    // Both names shrink to "branchab", so they collide and the later entry wins.
    const MetricEvent m =
        build({}, std::nullopt, false, {}, {},
              {{QStringLiteral("a-b"), QStringLiteral("first")}, {QStringLiteral("ab"), QStringLiteral("second")}});
    EXPECT_EQ(m.params.value(u"branchab"), QStringLiteral("second"));
}

TEST_F(MetricParamsTest, StaticParametersAndTheVersionSuffix)
{
    using Identity = testing::TestIdentity;
    auto info = std::make_shared<FakeAppInfo>();
    // A blank suffix is left out together with its dot: " " gives "2.3.4", while "txa" gives
    // "2.3.4.txa".
    const MetricParams blank =
        coroutines::runTest(*clock, computeStaticParams(std::make_shared<Identity>(QStringLiteral(" ")), info));
    EXPECT_EQ(blank.value(u"appVersion"), QStringLiteral("2.3.4"));
    const MetricParams s =
        coroutines::runTest(*clock, computeStaticParams(std::make_shared<Identity>(QStringLiteral("txa")), info));
    QStringList keys;
    for (const auto& e : s) {
        keys << e.key;
    }
    EXPECT_EQ(keys,
              (QStringList{"appVersion", "installDate", "deviceModel", "deviceId", "app", "systemVersion", "session"}));
    EXPECT_EQ(s.value(u"appVersion"), QStringLiteral("2.3.4.txa"));
    EXPECT_EQ(s.value(u"deviceId"), QStringLiteral("DEVICE-1"));
    EXPECT_EQ(s.value(u"app"), QStringLiteral("Tanvex"));
    // Both runs share one app info, yet the sessions differ: a new one is made per computation.
    EXPECT_NE(s.value(u"session"), blank.value(u"session"));
}

} // namespace
} // namespace tanvex::common::tracking
