/*
 * Checks what the metric interceptor records for a request and that the caller's result stays
 * untouched. The text cases call the formatting and redaction functions directly. The other tests
 * send real requests through an HttpClient with the interceptor installed, against a local test
 * server or a closed port, and then read the single event kept by the fake sender. The server is
 * shared by the tests of a suite, while the client, the sender and the virtual clock are made anew
 * for each test.
 */
#include "common/core/network/metrics/MetricInterceptor.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/network/http/tests/NetworkTestSupport.h"
#include "common/core/network/metrics/SecretRedaction.h"
#include "common/core/network/metrics/tests/FakeAnalyticsEventSender.h"
#include "tests/support/https_test_server/HttpsTestServer.h"
#include "tests/support/CaseText.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

using coroutines::CoroutineScope;
using testing::FakeAnalyticsEventSender;
using tests::drive;
using tests::driveError;
using tests::HttpsTestServer;
using Reply = HttpsTestServer::Reply;

// `actual` is a callable, so the text is computed inside the running test and not while the cases
// are being registered.
struct TextCase {
    const char* name;
    std::function<QString()> actual;
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os)
{
    ::tanvex::test::printText(c.expected, os);
}

class MetricTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(MetricTexts, AreWrittenAsRecorded)
{
    EXPECT_EQ(GetParam().actual(), QString::fromUtf8(GetParam().expected));
}

// The two JSON body cases fix the order of the steps. `{"bundle_id":"com.x","device_l` is exactly
// 30 characters, the length kept. The password body has 35 characters before redaction and 21
// after it, so it is recorded uncut. Cutting first would leave broken JSON, which
// redactJsonSecrets returns as it is, with the password still in it.
INSTANTIATE_TEST_SUITE_P(
    Table, MetricTexts,
    ::testing::Values(
        TextCase{"no_body", [] { return requestDataText(std::nullopt); }, "EmptyContent"},
        TextCase{"json_body_cut_at_30",
                 [] { return requestDataText(HttpBody::json(R"({"bundle_id":"com.x","device_locale":"en"})")); },
                 R"(TextContent[application/json] "{"bundle_id":"com.x","device_l")"},
        TextCase{"json_body_secret_blanked_before_cutting",
                 [] { return requestDataText(HttpBody::json(R"({"password":"hunter2hunter2","a":1})")); },
                 R"(TextContent[application/json] "{"password":"","a":1}")"},
        TextCase{"form_body",
                 [] { return requestDataText(HttpBody::form({{QStringLiteral("pwd"), QStringLiteral("x")}})); },
                 "FormDataContent[application/x-www-form-urlencoded; charset=UTF-8]"},
        TextCase{"bytes_body",
                 [] { return requestDataText(HttpBody::bytes("\x01\x02\x03", "application/octet-stream")); },
                 "ByteArrayContent[application/octet-stream, 3 bytes]"},
        TextCase{"path_and_query",
                 [] { return requestText(QUrl(QStringLiteral("https://h/rest/a%20b?x=1&appTitle=default"))); },
                 "/rest/a%20b?x=1&appTitle=default"},
        TextCase{"neither_path_nor_query", [] { return requestText(QUrl(QStringLiteral("https://h"))); }, ""},
        TextCase{"bare_question_mark", [] { return requestText(QUrl(QStringLiteral("https://h/p?"))); }, "/p?"},
        TextCase{"query_secrets",
                 [] { return requestText(QUrl(QStringLiteral("https://h/p?login=a&password=s&Token=t&code"))); },
                 "/p?login=a&password=&Token=&code="},
        TextCase{"nested_secrets",
                 [] {
                     // Credentials sit at three depths and hold a string, a number and null; all
                     // three come out as "". The neighbouring "x":"y" shows that the rest of an
                     // object survives.
                     return redactJsonSecrets(QStringLiteral(
                         R"({"data":{"user":{"aToken":"T","list":[{"code":123,"x":"y"}]}},"reset_token":null})"));
                 },
                 R"({"data":{"user":{"aToken":"","list":[{"code":"","x":"y"}]}},"reset_token":""})"},
        TextCase{"no_secret_keeps_the_text", [] { return redactJsonSecrets(QStringLiteral("{ \"a\" : 1.50 }")); },
                 "{ \"a\" : 1.50 }"},
        TextCase{"not_json_is_kept", [] { return redactJsonSecrets(QStringLiteral("token=abc")); }, "token=abc"},
        TextCase{"secret_member_holding_an_object",
                 [] { return redactJsonSecrets(QStringLiteral(R"([{"newPwd":{"v":1}},{"tempPwd":"p"}])")); },
                 R"([{"newPwd":""},{"tempPwd":""}])"}),
    [](const auto& info) { return std::string(info.param.name); });

class MetricInterceptorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // One plain HTTP server serves the whole suite. GoogleTest runs this pair of static
        // functions once per suite, so MetricStatus, which inherits them, gets a server of its
        // own.
        server = new HttpsTestServer({{.name = QStringLiteral("api"), .tls = false}}, tests::pkiDirectory());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // The server outlives the single test, and two tests wait for a request count of exactly
        // 1, so nothing may carry over from the test before.
        server->clear();
        HttpClientConfig config;
        // TimeOutRecordsCancelled advances the virtual clock by the same 7000; change the two
        // together.
        config.timeouts = {7000, 7000, 7000};
        config.jsonContentTypes = {"application/json", "text/plain"};
        client = std::make_unique<HttpClient>(config);
        // The callable hands the interceptor the fixture's own sender, so the events it tracks are
        // those onlyEvent reads.
        client->addSendInterceptor(
            std::make_shared<MetricInterceptor>([this] { return sender; }, utils::AppIdentityPreview::instance()));
    }

    static QUrl url(const QString& pathAndQuery) { return QUrl(server->baseUrl(QStringLiteral("api")) + pathAndQuery); }

    // Each call checks that exactly one event exists, so a test using it also fails when a request
    // is recorded twice. The reference points into the sender's list and holds just until another
    // event is appended.
    const FakeAnalyticsEventSender::Event& onlyEvent() const
    {
        EXPECT_EQ(sender->events.size(), 1);
        return sender->events.first();
    }

    // Declared before `client`, so it is destroyed after it: the client lives entirely under the
    // virtual clock.
    coroutines::ScopedVirtualClock vclock;
    std::shared_ptr<FakeAnalyticsEventSender> sender = std::make_shared<FakeAnalyticsEventSender>();
    std::unique_ptr<HttpClient> client;
    static inline HttpsTestServer* server = nullptr;
};

TEST_F(MetricInterceptorTest, JsonReplyWithCharsetReachesTheCallerIntactAndIsRecorded)
{
    const QByteArray body = R"({"ok":true,"token":"T0K3N"})";
    server->script(QStringLiteral("api"),
                   {Reply{.contentType = QStringLiteral("application/json; charset=utf-8"), .body = body}});
    HttpRequest request = HttpRequest::get(url(QStringLiteral("/rest/applicationConfigs/config?appTitle=default")));
    request.setHeader("Authorization", "secret-key");

    const HttpResponse r = drive(client->send(request));

    // The caller receives the real token, while the event below holds `"token":""`. Redaction must
    // work on the recorded text and not on the reply.
    EXPECT_EQ(r.body, body);
    const auto& e = onlyEvent();
    EXPECT_EQ(e.table, QStringLiteral("ApiEvents"));
    EXPECT_TRUE(e.sendCommonParams);
    // List equality is sensitive to order, so adding, dropping or moving a field of the event
    // fails here.
    EXPECT_EQ(e.keys(), QStringList({QStringLiteral("host"), QStringLiteral("request"), QStringLiteral("requestData"),
                                     QStringLiteral("responseData"), QStringLiteral("code"), QStringLiteral("status"),
                                     QStringLiteral("platform")}));
    EXPECT_EQ(e.value(QStringLiteral("host")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(e.value(QStringLiteral("request")), QStringLiteral("/rest/applicationConfigs/config?appTitle=default"));
    EXPECT_EQ(e.value(QStringLiteral("requestData")), QStringLiteral("EmptyContent"));
    EXPECT_EQ(e.value(QStringLiteral("responseData")), QStringLiteral(R"({"ok":true,"token":""})"));
    EXPECT_EQ(e.value(QStringLiteral("code")), QStringLiteral("200"));
    EXPECT_EQ(e.value(QStringLiteral("status")), QStringLiteral("success"));
    EXPECT_EQ(e.value(QStringLiteral("platform")), QStringLiteral("android")); // the preview identity's key
    // Looks through every recorded value, since the header could leak into a field other than
    // requestData; the key is printed to name the field at fault.
    for (const auto& [k, v] : e.values) {
        EXPECT_FALSE(v.contains(u"secret-key")) << k.toStdString();
    }
}

// `responseData` is the text expected in the event, which may differ from `body`: a reply whose
// text is not captured is recorded with "".
struct StatusCase {
    int status;
    const char* contentType;
    const char* body;
    const char* responseData;
    const char* outcome;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.status << " ";
    ::tanvex::test::printText(c.contentType, os);
    *os << " ";
    ::tanvex::test::printText(c.body, os);
}

// Deriving from both classes gives the parameterised cases the same client, sender and server
// set-up as the plain tests.
class MetricStatus : public MetricInterceptorTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(MetricStatus, RecordsCodeStatusAndCapturedText)
{
    const auto& c = GetParam();
    server->script(QStringLiteral("api"),
                   {Reply{.status = c.status, .contentType = QString::fromLatin1(c.contentType), .body = c.body}});

    const HttpResponse r = drive(client->send(HttpRequest::get(url(QStringLiteral("/x")))));

    EXPECT_EQ(r.body, QByteArray(c.body)); // what is not captured still reaches the caller
    const auto& e = onlyEvent();
    EXPECT_EQ(e.value(QStringLiteral("code")), QString::number(c.status));
    EXPECT_EQ(e.value(QStringLiteral("status")), QString::fromLatin1(c.outcome));
    EXPECT_EQ(e.value(QStringLiteral("responseData")), QString::fromUtf8(c.responseData));
}

// 299 and 300 mark the upper edge of "success". The octet-stream reply and the one with an empty
// content type are recorded with empty text although they have bodies, and 200 against 503 shows
// that this does not depend on the status.
INSTANTIATE_TEST_SUITE_P(Replies, MetricStatus,
                         ::testing::Values(StatusCase{404, "application/json", R"({"e":1})", R"({"e":1})", "error"},
                                           StatusCase{204, "application/json", "", "", "success"},
                                           StatusCase{299, "text/plain", "plain", "plain", "success"},
                                           StatusCase{300, "text/html; charset=utf-8", "<p>", "<p>", "error"},
                                           StatusCase{200, "application/octet-stream", "raw", "", "success"},
                                           StatusCase{503, "", "down", "", "error"}),
                         [](const auto& info) { return "status" + std::to_string(info.param.status); });

TEST_F(MetricInterceptorTest, RefusedConnectionRecordsMinusOneAndFailsTheCaller)
{
    // Listening without naming a port makes the system choose a free one. The number has to be
    // read before close(), after which serverPort() returns 0; connecting to it is then refused,
    // as nothing listens there.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    const QUrl closed(QStringLiteral("http://127.0.0.1:%1/p").arg(s.serverPort()));
    s.close();

    const Error error = driveError(client->send(HttpRequest::post(closed, HttpBody::json("{}"))));

    EXPECT_EQ(error.kind, ErrorKind::Network);
    const auto& e = onlyEvent();
    EXPECT_EQ(e.value(QStringLiteral("code")), QStringLiteral("-1"));
    EXPECT_EQ(e.value(QStringLiteral("status")), QStringLiteral("error"));
    // No reply exists here, so the event carries the message of the very error the caller gets,
    // with -1 in place of an HTTP status.
    EXPECT_EQ(e.value(QStringLiteral("responseData")), error.message);
    EXPECT_EQ(e.value(QStringLiteral("requestData")), QStringLiteral(R"(TextContent[application/json] "{}")"));
}

TEST_F(MetricInterceptorTest, TimeOutRecordsCancelled)
{
    server->script(QStringLiteral("api"), {Reply::hang()});
    auto scope = CoroutineScope::create(false);
    // Started through a scope and not with drive(), because the test has to act while the request
    // is still pending.
    auto result = scope.async(client->send(HttpRequest::get(url(QStringLiteral("/slow")))));
    // The clock may move only once the request has reached the server; otherwise the test would
    // not show a time-out while waiting for the reply.
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return server->requests(QStringLiteral("api")).size() == 1; }));

    vclock->advanceBy(7000);
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return result.isCompleted(); }));

    // The caller sees a Timeout error, but the event reads "cancelled(timeout)" with code 1, the
    // same as after a cancel by the caller and distinct from the -1 of a refused connection.
    EXPECT_EQ(driveError(result.await()).kind, ErrorKind::Timeout);
    const auto& e = onlyEvent();
    EXPECT_EQ(e.value(QStringLiteral("responseData")), QStringLiteral("cancelled(timeout)"));
    EXPECT_EQ(e.value(QStringLiteral("code")), QStringLiteral("1"));
    EXPECT_EQ(e.value(QStringLiteral("status")), QStringLiteral("error"));
}

TEST_F(MetricInterceptorTest, CancelledCallerRecordsCancelled)
{
    server->script(QStringLiteral("api"), {Reply::hang()});
    auto scope = CoroutineScope::create(false);
    auto result = scope.async(client->send(HttpRequest::get(url(QStringLiteral("/slow")))));
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return server->requests(QStringLiteral("api")).size() == 1; }));

    // Cancels while the server is holding the reply back, so the interceptor has to record its
    // event during the unwinding of the request.
    result.cancel();
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return result.isCompleted(); }));

    // Cancellation reaches the caller as an exception and not as an Error, hence drive() here and
    // driveError() in the time-out test.
    EXPECT_THROW(drive(result.await()), coroutines::CancelledError);
    EXPECT_EQ(onlyEvent().value(QStringLiteral("code")), QStringLiteral("1"));
    EXPECT_EQ(onlyEvent().value(QStringLiteral("responseData")), QStringLiteral("cancelled(timeout)"));
}

} // namespace
} // namespace tanvex::common::network
