/*
 * Runs HttpClient against a local test server with a TLS and a plain listener, and checks what
 * arrives on the wire as well as what the caller gets back. Replies are scripted per listener
 * before a request is sent, and the requests the server saw are read afterwards. Network events
 * run in real time while time-outs follow a virtual clock, so tests first let the traffic happen
 * and then advance the clock. The later tests end requests early, or destroy the client under
 * them, and check that the failure arrives at once with no timers left.
 */
#include "common/core/network/http/HttpClient.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/network/http/tests/NetworkTestSupport.h"
#include "tests/support/https_test_server/TrustedHttpsTestServer.h"
#include "tests/support/CaseText.h"

#include <QFile>
#include <QSslConfiguration>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace tanvex::common::network {
namespace {

using coroutines::CancelledError;
using coroutines::CoroutineScope;
using coroutines::Task;
using tests::drive;
using tests::driveError;
using tests::HttpsTestServer;
using tests::TrustedHttpsTestServer;
using Reply = HttpsTestServer::Reply;

// A port on which nothing listens.
quint16 closedPort()
{
    // Listening without naming a port lets the system pick a free one. The socket closes when the
    // function returns, so a connection to that port is then refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// The server is started once for the suite and shared by its tests, while the virtual clock is a
// member and so is new for each test. Tests that count requests rely on SetUp clearing the server
// first.
class HttpClientTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The test CA stands in for the system trust store of the plain clients.
        server = new TrustedHttpsTestServer({{.name = QStringLiteral("tls")},
                                             {.name = QStringLiteral("plain"), .tls = false}},
                                            tests::pkiDirectory());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override { server->clear(); }

    static QUrl at(const QString& listener, const QString& pathAndQuery)
    {
        return QUrl(server->baseUrl(listener) + pathAndQuery);
    }

    static HttpClientConfig jsonConfig()
    {
        HttpClientConfig c;
        // The values are the request, connect and socket limits, in that order. They run on the
        // virtual clock, so a slow machine does not trip them.
        c.timeouts = {7000, 7000, 7000};
        // The order matters to the tests: the Accept header is expected to list the types as they
        // stand here.
        c.jsonContentTypes = {"application/json", "text/plain"};
        return c;
    }

    coroutines::ScopedVirtualClock vclock; // time moves only when a test advances it
    static inline TrustedHttpsTestServer* server = nullptr;
};

TEST_F(HttpClientTest, GetReturnsStatusHeadersAndBodyAndNegotiatesJson)
{
    // The reply is labelled text/plain on purpose: that type is in the client's JSON list, so the
    // response must count as JSON although its body is not JSON.
    server->script(QStringLiteral("tls"), {Reply{.status = 201,
                                                 .contentType = QStringLiteral("text/plain; charset=utf-8"),
                                                 .body = "hello",
                                                 .headers = {{QStringLiteral("X-Extra"), QStringLiteral("1")}}}});
    HttpClient client(jsonConfig());

    const HttpResponse r = drive(client.send(HttpRequest::get(at(QStringLiteral("tls"), QStringLiteral("/a/b?x=1")))));

    EXPECT_EQ(r.status, 201);
    EXPECT_EQ(r.statusText(), QStringLiteral("201 Created"));
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(r.header("x-extra"), QByteArray("1"));
    EXPECT_TRUE(client.isJsonResponse(r));
    const auto seen = server->requests(QStringLiteral("tls"));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0][QStringLiteral("path")].toString(), QStringLiteral("/a/b?x=1"));
    EXPECT_EQ(seen[0][QStringLiteral("headers")][QStringLiteral("accept")].toString(),
              QStringLiteral("application/json,text/plain"));
}

TEST_F(HttpClientTest, AnyStatusLineIsAResponse)
{
    const QList<int> statuses = {204, 400, 401, 403, 404, 418, 500, 503};
    QList<Reply> replies;
    for (int s : statuses) {
        // A 204 response carries no body, so none is scripted for it and the body check below
        // skips it.
        replies.append(Reply{.status = s, .body = s == 204 ? QByteArray() : QByteArray("{\"e\":1}")});
    }
    server->script(QStringLiteral("plain"), replies);
    HttpClient client(jsonConfig());
    for (int s : statuses) {
        const HttpResponse r = drive(client.send(HttpRequest::get(at(QStringLiteral("plain"), QStringLiteral("/s")))));
        EXPECT_EQ(r.status, s);
        // The list holds no status below 200, so comparing with 300 is enough to tell which ones
        // count as success; here that is 204 alone.
        EXPECT_EQ(r.isSuccess(), s < 300) << s;
        if (s != 204) {
            EXPECT_EQ(r.body, "{\"e\":1}") << s;
        }
    }
}

TEST_F(HttpClientTest, PostSendsBodyQueryAndHeaders)
{
    HttpClient client(jsonConfig());
    HttpRequest request =
        HttpRequest::post(at(QStringLiteral("tls"), QStringLiteral("/p?a=1")), HttpBody::json("{\"k\":\"v\"}"));
    // The address already has a query, so the new parameter must be joined with '&', and the '&'
    // inside the value must be escaped to keep it from starting another parameter.
    request.addQueryParameter(QStringLiteral("b"), QStringLiteral("x y&z")).setHeader("Authorization", "key");

    drive(client.send(request));

    const auto seen = server->requests(QStringLiteral("tls"));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0][QStringLiteral("method")].toString(), QStringLiteral("POST"));
    EXPECT_EQ(seen[0][QStringLiteral("path")].toString(), QStringLiteral("/p?a=1&b=x%20y%26z"));
    EXPECT_EQ(seen[0][QStringLiteral("body")].toString(), QStringLiteral("{\"k\":\"v\"}"));
    EXPECT_EQ(seen[0][QStringLiteral("headers")][QStringLiteral("content-type")].toString(),
              QStringLiteral("application/json"));
    EXPECT_EQ(seen[0][QStringLiteral("headers")][QStringLiteral("authorization")].toString(), QStringLiteral("key"));
}

TEST_F(HttpClientTest, FormBodiesAreUrlEncodedInOrder)
{
    HttpClient client(jsonConfig());
    drive(client.send(HttpRequest::post(at(QStringLiteral("plain"), QStringLiteral("/830")),
                                        HttpBody::form({{QStringLiteral("metric"), QStringLiteral("UserAction")},
                                                        {QStringLiteral("a b"), QStringLiteral("1+2=3")}}))));
    const auto seen = server->requests(QStringLiteral("plain"));
    ASSERT_EQ(seen.size(), 1);
    // The space, plus and equals signs inside names and values must be escaped: "1+2=3" becomes
    // "1%2B2%3D3". Left alone, the plus would be read as a space by a form decoder.
    EXPECT_EQ(seen[0][QStringLiteral("body")].toString(), QStringLiteral("metric=UserAction&a%20b=1%2B2%3D3"));
    EXPECT_EQ(seen[0][QStringLiteral("headers")][QStringLiteral("content-type")].toString(),
              QStringLiteral("application/x-www-form-urlencoded; charset=UTF-8"));
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithoutQuotingTheAddress)
{
    HttpClient client(jsonConfig());
    // The address carries a password and a token so that the checks below can tell whether the
    // error message leaks the user information or the query.
    const QUrl url(QStringLiteral("http://user:pw@127.0.0.1:%1/x?token=s3cret").arg(closedPort()));

    const Error e = driveError(client.send(HttpRequest::get(url)));

    EXPECT_EQ(e.kind, ErrorKind::Network);
    EXPECT_FALSE(e.message.isEmpty());
    EXPECT_FALSE(e.message.contains(u"s3cret"));
    EXPECT_FALSE(e.message.contains(u"pw@"));
}

// One limit set to try: the limits given to the request, the virtual time in milliseconds at which
// the time-out is due, and the exact message expected.
struct TimeoutCase {
    const char* name;
    HttpTimeouts limits;
    qint64 firesAt;
    const char* message;
};

// GoogleTest finds this function through the parameter's type and uses it to describe a failing
// case, in place of a dump of the object's bytes.
void PrintTo(const TimeoutCase& c, std::ostream* os)
{
    *os << "fires at " << c.firesAt << " ms: ";
    ::tanvex::test::printText(c.message, os);
}

// The parameter interface is added to the plain fixture in a derived class, so HttpClientTest
// itself can still be used with TEST_F.
class HttpClientTimeout : public HttpClientTest, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(HttpClientTimeout, FiresOnTheVirtualClock)
{
    const auto& c = GetParam();
    // The server takes the request but never answers, so the exchange can end here only through a
    // time-out.
    server->script(QStringLiteral("plain"), {Reply::hang()});
    HttpClient client(jsonConfig());
    HttpRequest request = HttpRequest::get(at(QStringLiteral("plain"), QStringLiteral("/slow")));
    // These replace the client's own limits as a whole; a 0 among them switches that limit off and
    // does not fall back to the 7000 ms of the client.
    request.timeouts = c.limits;
    auto scope = CoroutineScope::create(false);
    auto result = scope.async(client.send(request));
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return server->requests(QStringLiteral("plain")).size() == 1; }));
    // let the client see its request written before time moves
    coroutines::processEventsUntil([] { return false; }, 200);

    // Time stops one millisecond short of the limit, where the request must still be waiting, and
    // the next single step must end it. For the 5000 ms socket limit that is 4999 and then 5000,
    // so both an early and a late time-out are caught.
    vclock->advanceBy(c.firesAt - 1);
    coroutines::processEventsUntil([&] { return result.isCompleted(); }, 100);
    EXPECT_FALSE(result.isCompleted());
    vclock->advanceBy(1);
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return result.isCompleted(); }));

    const Error e = driveError(result.await());
    EXPECT_EQ(e.kind, ErrorKind::Timeout);
    EXPECT_EQ(e.message, QString::fromLatin1(c.message));
}

// The request case also sets a connect limit of 7000 ms, but that one ends once the request is
// sent, so the message must name the request limit. The socket case sets the others to 0, leaving
// the socket limit as the one that can fire.
INSTANTIATE_TEST_SUITE_P(
    Limits, HttpClientTimeout,
    ::testing::Values(
        TimeoutCase{"request", {7000, 7000, 0}, 7000, "Request timeout has expired [request_timeout=7000 ms]"},
        TimeoutCase{"socket", {0, 0, 5000}, 5000, "Socket timeout has expired [socket_timeout=5000 ms]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, CancellingTheCallerAbortsTheExchange)
{
    server->script(QStringLiteral("plain"), {Reply::hang()});
    HttpClient client(jsonConfig());
    auto scope = CoroutineScope::create(false);
    auto result = scope.async(client.send(HttpRequest::get(at(QStringLiteral("plain"), QStringLiteral("/slow")))));
    // Waiting until the server has the request makes sure that the cancellation hits an exchange
    // on the wire and not one that has yet to start.
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return server->requests(QStringLiteral("plain")).size() == 1; }));

    result.cancel();

    ASSERT_TRUE(coroutines::processEventsUntil([&] { return result.isCompleted(); }));
    EXPECT_THROW(drive(result.await()), CancelledError);
    // The 7000 ms limits were far from due, so a count of zero shows that they were stopped by the
    // cancellation and did not simply run out.
    EXPECT_EQ(vclock->pendingTimers(), 0u);
}

// How a request still in flight ends before its reply.
enum class EndedBy { CancellingTheCaller, AbandoningTheCaller, DroppingTheScope, DestroyingTheClient };

// The name serves as the test's suffix and the second field picks the branch of the switch that
// ends the request.
struct InFlightCase {
    const char* name;
    EndedBy by;
};

void PrintTo(const InFlightCase& c, std::ostream* os)
{
    *os << c.name;
}

class HttpClientInFlight : public HttpClientTest, public ::testing::WithParamInterface<InFlightCase> {};

// An upload whose body is out (its socket limit running) ends right then, however its request
// ends: no timer of it is left, the caller hears of it at once, and nothing of the exchange stays
// alive (the leak checker looks at the end of the process).
TEST_P(HttpClientInFlight, EndsAtOnceAndLeavesNothingBehind)
{
    const EndedBy by = GetParam().by;
    server->script(QStringLiteral("plain"), {Reply::hang()});
    // The client is held by pointer so that one of the cases can destroy it in the middle of the
    // exchange.
    auto client = std::make_unique<HttpClient>(jsonConfig());
    auto scope = CoroutineScope::create(false);
    auto result = scope.async(
        client->send(HttpRequest::post(at(QStringLiteral("plain"), QStringLiteral("/upload")),
                                       HttpBody::bytes(QByteArray(64 * 1024, 'x'), "application/octet-stream"))));
    ASSERT_TRUE(coroutines::processEventsUntil([&] { return server->requests(QStringLiteral("plain")).size() == 1; }));
    // let the client see its body written: the socket limit is running
    coroutines::processEventsUntil([] { return false; }, 200);
    // Without this check the zero expected after the ending would prove nothing, since it would
    // also hold if no limit had been running.
    ASSERT_GT(vclock->pendingTimers(), 0u);

    switch (by) {
    case EndedBy::CancellingTheCaller: result.cancel(); break;
    case EndedBy::AbandoningTheCaller: scope.abandon(); break;
    case EndedBy::DroppingTheScope: scope = {}; break; // nobody holds the scope any more
    case EndedBy::DestroyingTheClient: client.reset(); break;
    }

    // No events are processed and no time passes between the ending and these checks, so the
    // clean-up and the completion must both have happened inside the call that ended the request.
    EXPECT_EQ(vclock->pendingTimers(), 0u);
    ASSERT_TRUE(result.isCompleted());
    // Losing the client is a failure reported to a caller that still wants the answer, so it
    // arrives as a Network error. In the other cases the caller itself was ended, and that shows
    // as a cancellation.
    if (by == EndedBy::DestroyingTheClient) {
        const Error e = driveError(result.await());
        EXPECT_EQ(e.kind, ErrorKind::Network);
        EXPECT_EQ(e.message, QStringLiteral("The HTTP client was closed"));
    } else {
        EXPECT_THROW(drive(result.await()), CancelledError);
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, HttpClientInFlight,
                         ::testing::Values(InFlightCase{"CancellingTheCaller", EndedBy::CancellingTheCaller},
                                           InFlightCase{"AbandoningTheCaller", EndedBy::AbandoningTheCaller},
                                           InFlightCase{"DroppingTheScope", EndedBy::DroppingTheScope},
                                           InFlightCase{"DestroyingTheClient", EndedBy::DestroyingTheClient}),
                         [](const auto& info) { return std::string(info.param.name); });

// A test may put another clock in place while an exchange runs: the exchange's limits stay on the
// clock that started them, and it never touches the timers of the new one.
TEST_F(HttpClientTest, AnExchangesTimersStayOnTheClockThatStartedThem)
{
    server->script(QStringLiteral("plain"), {Reply{}});
    HttpClient client(jsonConfig());
    auto scope = CoroutineScope::create(false);
    auto result = scope.async(client.send(HttpRequest::get(at(QStringLiteral("plain"), QStringLiteral("/x")))));
    // The task started inside async, so its timers exist before any event is processed. The socket
    // limit is not among them, as it counts only once connected.
    ASSERT_EQ(vclock->pendingTimers(), 2u); // the request and connect limits
    auto later = std::make_shared<coroutines::VirtualClock>();
    coroutines::setClock(later);
    // This timer is a decoy: if the exchange stopped its timers on whichever clock is current, a
    // matching id would remove this one instead of its own.
    later->startTimer(60000, [] {}); // its first id, as the exchange's first on the other clock

    ASSERT_TRUE(coroutines::processEventsUntil([&] { return result.isCompleted(); }));
    EXPECT_EQ(drive(result.await()).status, 200);
    // Zero here means that the exchange stopped its timers on the old clock, and one on the new
    // clock means that the decoy was left alone.
    EXPECT_EQ(vclock->pendingTimers(), 0u);
    EXPECT_EQ(later->pendingTimers(), 1u);
}

TEST_F(HttpClientTest, OversizedBodyFails)
{
    server->script(QStringLiteral("tls"), {Reply{.body = QByteArray(4096, 'x')}});
    HttpClient client(jsonConfig());
    HttpRequest request = HttpRequest::get(at(QStringLiteral("tls"), QStringLiteral("/big")));
    // The scripted body is 4096 bytes, four times this limit, and the error is expected to name
    // the limit and not the size received.
    request.maxResponseBytes = 1024;

    const Error e = driveError(client.send(request));

    EXPECT_EQ(e.kind, ErrorKind::Network);
    EXPECT_EQ(e.message, QStringLiteral("Response body is larger than 1024 bytes"));
}

// Logs on the way in and on the way out, and marks the request with a header made from its tag, so
// that both the nesting and the changes to the request can be checked. It keeps a reference to the
// log, which must therefore outlive the interceptor.
class Recorder final : public HttpSendInterceptor {
public:
    Recorder(QString tag, QStringList& log) : m_tag(std::move(tag)), m_log(log) {}
    Task<HttpResponse> intercept(HttpSender& sender, HttpRequest request, HttpClient&) override
    {
        m_log << m_tag + QStringLiteral(" before");
        request.setHeader("X-" + m_tag.toLatin1(), "1");
        // The rest of the chain, down to the engine, runs within this await; what follows it sees
        // the finished response.
        HttpResponse r = co_await sender.execute(std::move(request));
        m_log << m_tag + QStringLiteral(" after");
        co_return r;
    }

private:
    QString m_tag;
    QStringList& m_log;
};

TEST_F(HttpClientTest, InterceptorsWrapTheEngineInOrderAndHooksSeeEveryResponse)
{
    // Declared before the client because the hook and the interceptors refer to it; locals are
    // destroyed in reverse order, so the log goes last.
    QStringList log;
    HttpClientConfig config = jsonConfig();
    config.responseHooks.push_back(
        {QStringLiteral("hook"), [&](const HttpResponse& r) { log << QStringLiteral("hook %1").arg(r.status); }});
    HttpClient client(config);
    client.addSendInterceptor(std::make_shared<Recorder>(QStringLiteral("A"), log));
    client.addSendInterceptor(std::make_shared<Recorder>(QStringLiteral("B"), log));

    drive(client.send(HttpRequest::get(at(QStringLiteral("tls"), QStringLiteral("/i")))));

    // A was added first and is therefore the outermost: it is entered first and left last. The
    // hook runs before B gets the response back, so it sees the response ahead of both
    // interceptors.
    EXPECT_EQ(log, QStringList({QStringLiteral("A before"), QStringLiteral("B before"), QStringLiteral("hook 200"),
                                QStringLiteral("B after"), QStringLiteral("A after")}));
    const auto seen = server->requests(QStringLiteral("tls"));
    ASSERT_EQ(seen.size(), 1);
    // Both headers on the one recorded request show that the changes made by each interceptor are
    // carried on to the wire.
    EXPECT_EQ(seen[0][QStringLiteral("headers")][QStringLiteral("x-a")].toString(), QStringLiteral("1"));
    EXPECT_EQ(seen[0][QStringLiteral("headers")][QStringLiteral("x-b")].toString(), QStringLiteral("1"));
}

// Waits before it passes the request on.
class Dawdler final : public HttpSendInterceptor {
public:
    Task<HttpResponse> intercept(HttpSender& sender, HttpRequest request, HttpClient&) override
    {
        // The wait is on the virtual clock, so the request stays here until a test advances time
        // by 100 ms, which leaves room to destroy the client first.
        co_await coroutines::delay(100);
        co_return co_await sender.execute(std::move(request));
    }
};

// A request that reaches the client only after the client is gone (an interceptor waited, or the
// request was awaited late) fails as closed and touches nothing of the client (the sanitizers
// watch).
TEST_F(HttpClientTest, ARequestThatComesAfterTheClientIsGoneFailsAsClosed)
{
    auto client = std::make_unique<HttpClient>(jsonConfig());
    client->addSendInterceptor(std::make_shared<Dawdler>());
    auto scope = CoroutineScope::create(); // a supervisor: one failure leaves the other request be
    // This request starts at once and stops in the interceptor's wait, so it is already inside the
    // chain when the client goes.
    auto waited = scope.async(client->send(HttpRequest::get(at(QStringLiteral("plain"), QStringLiteral("/a")))));
    // This one is merely created: a task does nothing until it is awaited, so the client is gone
    // before its first step runs.
    auto late = client->send(HttpRequest::get(at(QStringLiteral("plain"), QStringLiteral("/b"))));

    client.reset();
    // 200 ms is more than the interceptor's wait of 100, so the first request resumes and asks its
    // sender to go on without a client.
    vclock->advanceBy(200);
    auto awaitedLate = scope.async(std::move(late));
    vclock->advanceBy(200);

    for (const auto* result : {&waited, &awaitedLate}) {
        ASSERT_TRUE(result->isCompleted());
        const Error e = driveError(result->await());
        EXPECT_EQ(e.kind, ErrorKind::Network);
        EXPECT_EQ(e.message, QStringLiteral("The HTTP client was closed"));
    }
    EXPECT_EQ(server->requests(QStringLiteral("plain")).size(), 0);
}

// Makes the next step of the chain at once but starts it only after a wait (a step is lazy: it
// starts when awaited).
class EarlyStep final : public HttpSendInterceptor {
public:
    Task<HttpResponse> intercept(HttpSender& sender, HttpRequest request, HttpClient&) override
    {
        // The call is made while the client lives, but the step's body does not run yet. The
        // sender therefore cannot settle the question of a living client at the call; the step has
        // to check when it starts.
        Task<HttpResponse> next = sender.execute(std::move(request));
        co_await coroutines::delay(100);
        co_return co_await std::move(next);
    }
};

// Reads its client when it starts.
class ClientReader final : public HttpSendInterceptor {
public:
    Task<HttpResponse> intercept(HttpSender& sender, HttpRequest request, HttpClient& client) override
    {
        // The client is read before the first suspension, the span for which the reference is
        // valid. Reading it after the await below would break that rule.
        request.setHeader("X-Accepts", client.config().jsonContentTypes.join(','));
        co_return co_await sender.execute(std::move(request));
    }
};

// The interceptors are listed in the order in which they are added. They are created once, when
// the suite is instantiated, and carry no state of their own.
struct LateStartCase {
    const char* name;
    std::vector<std::shared_ptr<HttpSendInterceptor>> interceptors;
};

void PrintTo(const LateStartCase& c, std::ostream* os)
{
    *os << c.name;
}

class HttpClientLateStart : public HttpClientTest, public ::testing::WithParamInterface<LateStartCase> {};

// A step of the chain that was made while the client lived but starts after it is gone (the
// engine, or an inner interceptor that would be handed the client) fails as closed and touches
// nothing of the client (the sanitizers watch).
TEST_P(HttpClientLateStart, FailsAsClosed)
{
    auto client = std::make_unique<HttpClient>(jsonConfig());
    for (const auto& interceptor : GetParam().interceptors) {
        client->addSendInterceptor(interceptor);
    }
    auto scope = CoroutineScope::create();
    // The request runs up to the wait in EarlyStep before async returns, so the next step has been
    // made but not started when the client is destroyed.
    auto result = scope.async(client->send(HttpRequest::get(at(QStringLiteral("plain"), QStringLiteral("/late")))));

    client.reset();
    vclock->advanceBy(200);

    ASSERT_TRUE(result.isCompleted());
    const Error e = driveError(result.await());
    EXPECT_EQ(e.kind, ErrorKind::Network);
    EXPECT_EQ(e.message, QStringLiteral("The HTTP client was closed"));
    EXPECT_EQ(server->requests(QStringLiteral("plain")).size(), 0);
}

// With EarlyStep alone the delayed step is the engine. With ClientReader behind it, the delayed
// step is an interceptor that would read the configuration of a destroyed client if it were
// entered.
INSTANTIATE_TEST_SUITE_P(Steps, HttpClientLateStart,
                         ::testing::Values(LateStartCase{"Engine", {std::make_shared<EarlyStep>()}},
                                           LateStartCase{"InnerInterceptor",
                                                         {std::make_shared<EarlyStep>(),
                                                          std::make_shared<ClientReader>()}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, JsonBodyOnlyForNegotiatedContentTypes)
{
    HttpClient client(jsonConfig());
    const auto withType = [](const char* type) {
        HttpResponse r;
        r.headers = {{"Content-Type", type}};
        r.body = "{}";
        return r;
    };
    EXPECT_TRUE(client.jsonBody(withType("application/json; charset=utf-8")).has_value());
    EXPECT_TRUE(client.jsonBody(withType("text/plain")).has_value());
    const auto html = client.jsonBody(withType("text/html"));
    ASSERT_FALSE(html.has_value());
    EXPECT_EQ(html.error().kind, ErrorKind::Json);
    // A default response has no headers at all, so a missing content type is refused just like one
    // that was not negotiated.
    EXPECT_FALSE(client.jsonBody(HttpResponse{}).has_value());
}

TEST_F(HttpClientTest, TlsSetUpFailureSendsNothing)
{
    HttpClientConfig config = jsonConfig();
    // The configure routine fails before a connection is made, and its own error kind must reach
    // the caller unchanged instead of being turned into a Network error.
    config.tls.configure = [](const QUrl&) -> Result<QSslConfiguration> {
        return failure(ErrorKind::Crypto, QStringLiteral("no identity"));
    };
    HttpClient client(config);

    const Error e = driveError(client.send(HttpRequest::get(at(QStringLiteral("tls"), QStringLiteral("/x")))));

    EXPECT_EQ(e.kind, ErrorKind::Crypto);
    // The error alone would not show that nothing was sent; the server's count does.
    EXPECT_EQ(server->requests(QStringLiteral("tls")).size(), 0);
}

TEST_F(HttpClientTest, UntrustedServerIsRefused)
{
    // The system trust of the fixture holds the test CA only; a client with the default
    // configuration refuses a certificate that does not chain to it.
    auto other =
        std::make_unique<HttpsTestServer>(QList<HttpsTestServer::Listener>{{.name = QStringLiteral("other"),
                                                                            .cert = QStringLiteral("other_server")}},
                                          tests::pkiDirectory());
    HttpClient client(jsonConfig());

    const Error e =
        driveError(client.send(HttpRequest::get(QUrl(other->baseUrl(QStringLiteral("other")) + QStringLiteral("/x")))));

    // A refused certificate is reported as a Network failure, unlike the Crypto error of a failing
    // configure routine. The handshake comes before the request, so the server must have recorded
    // none.
    EXPECT_EQ(e.kind, ErrorKind::Network);
    EXPECT_EQ(other->requests(QStringLiteral("other")).size(), 0);
}

} // namespace
} // namespace tanvex::common::network
