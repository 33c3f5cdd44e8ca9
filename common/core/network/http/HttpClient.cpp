#include "common/core/network/http/HttpClient.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/coroutines/QtAwait.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <optional>

namespace tanvex::common::network {

using coroutines::clock;
using coroutines::Clock;
using coroutines::Task;

namespace {

// The clients keep no cookies between requests.
class NoCookieJar final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

enum class Ending { None, RequestTimeout, ConnectTimeout, SocketTimeout, TooLarge, ClientClosed };

Error timeoutError(Ending why, const HttpTimeouts& limits)
{
    switch (why) {
    case Ending::RequestTimeout:
        return Error(ErrorKind::Timeout,
                     QStringLiteral("Request timeout has expired [request_timeout=%1 ms]").arg(limits.requestMs));
    case Ending::ConnectTimeout:
        return Error(ErrorKind::Timeout,
                     QStringLiteral("Connect timeout has expired [connect_timeout=%1 ms]").arg(limits.connectMs));
    case Ending::SocketTimeout:
    case Ending::None:
    case Ending::TooLarge:
    case Ending::ClientClosed: break;
    }
    return Error(ErrorKind::Timeout,
                 QStringLiteral("Socket timeout has expired [socket_timeout=%1 ms]").arg(limits.socketMs));
}

Error closedError()
{
    return Error(ErrorKind::Network, QStringLiteral("The HTTP client was closed"));
}

Error tooLargeError(qint64 maxBytes)
{
    return Error(ErrorKind::Network, QStringLiteral("Response body is larger than %1 bytes").arg(maxBytes));
}

// Qt's error texts may quote the address; only the redacted form may appear.
QString sanitizedMessage(QString message, const QUrl& url)
{
    const QString safe = redactedUrl(url);
    for (const QString& form : {url.toString(QUrl::FullyEncoded), url.toString(), url.toDisplayString()}) {
        if (!form.isEmpty()) {
            message.replace(form, safe);
        }
    }
    return message;
}

// A reply with a status line is a response unless the transfer itself broke down.
bool isResponse(const QNetworkReply& reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        return false;
    }
    const int e = reply.error();
    return e == QNetworkReply::NoError || (e >= 201 && e <= 299) || e == QNetworkReply::ProtocolInvalidOperationError ||
           (e >= 401 && e <= 499);
}

} // namespace

// One exchange on the wire: the reply, its time limits and its signal handlers. A local of the
// request's coroutine, and nothing else holds it: the handlers and timers refer to it only while
// it lives, and its destructor stops the timers (on the clock that started them: a test may have
// put another one in place meanwhile), drops the handlers and aborts and releases the reply.
class HttpClient::Exchange final {
public:
    Exchange(HttpClient& client, QNetworkReply* reply, const HttpTimeouts& limits, std::optional<qint64> maxBytes,
             const QUrl& url)
        : m_client(&client), m_reply(reply), m_limits(limits), m_maxBytes(maxBytes), m_clock(coroutines::clockPtr())
    {
        client.m_exchanges.push_back(this);
        const auto activity = [this] { onActivity(); };
        auto& c = m_connections;
        c.push_back(QObject::connect(reply, &QNetworkReply::requestSent, reply, activity));
        c.push_back(QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, activity));
        c.push_back(QObject::connect(reply, &QNetworkReply::readyRead, reply, activity));
        c.push_back(QObject::connect(reply, &QNetworkReply::uploadProgress, reply, activity));
        c.push_back(
            QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this](qint64 received, qint64 total) {
                onActivity();
                if (m_maxBytes && (received > *m_maxBytes || total > *m_maxBytes)) {
                    end(Ending::TooLarge);
                }
            }));
        c.push_back(QObject::connect(reply, &QNetworkReply::encrypted, reply,
                                     [this, url, onVerified = client.m_config.tls.onVerified] {
                                         onActivity();
                                         if (onVerified) {
                                             onVerified(url);
                                         }
                                     }));
        c.push_back(QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                                     [url, onRefused = client.m_config.tls.onRefused](const QList<QSslError>& errors) {
                                         if (onRefused) {
                                             onRefused(url, errors);
                                         }
                                     }));
        m_requestTimer = startLimit(m_limits.requestMs, Ending::RequestTimeout);
        m_connectTimer = startLimit(m_limits.connectMs, Ending::ConnectTimeout);
    }
    ~Exchange()
    {
        if (m_client) {
            std::erase(m_client->m_exchanges, this);
        }
        stopTimers();
        for (const auto& c : m_connections) {
            QObject::disconnect(c);
        }
        if (m_reply) {
            if (!m_reply->isFinished()) {
                m_reply->abort();
            }
            m_reply->deleteLater();
        }
    }
    Q_DISABLE_COPY_MOVE(Exchange)

    // Why the exchange ended before its reply did, if it did.
    [[nodiscard]] Ending ending() const { return m_ending; }
    // The reply is in: no limit applies any more.
    void stopTimers()
    {
        stop(m_requestTimer);
        stop(m_connectTimer);
        stop(m_socketTimer);
    }
    // The client is going: the exchange ends now (its request fails) and forgets the client.
    void close()
    {
        m_client = nullptr;
        end(Ending::ClientClosed);
    }

private:
    std::optional<Clock::TimerId> startLimit(qint64 ms, Ending why)
    {
        const auto clock = m_clock.lock();
        if (ms <= 0 || !clock) {
            return std::nullopt;
        }
        return clock->startTimer(ms, [this, why] {
            // the timer has fired: forget its id so that it is not cancelled later
            switch (why) {
            case Ending::RequestTimeout: m_requestTimer.reset(); break;
            case Ending::ConnectTimeout: m_connectTimer.reset(); break;
            case Ending::SocketTimeout: m_socketTimer.reset(); break;
            case Ending::None:
            case Ending::TooLarge:
            case Ending::ClientClosed: break;
            }
            end(why);
        });
    }
    void stop(std::optional<Clock::TimerId>& timer)
    {
        if (!timer) {
            return;
        }
        if (const auto clock = m_clock.lock()) {
            clock->cancelTimer(*timer);
        }
        timer.reset();
    }
    // Any sign of life after the connection is up restarts the socket limit.
    void onActivity()
    {
        if (m_ending != Ending::None) {
            return;
        }
        if (!m_connected) {
            m_connected = true;
            stop(m_connectTimer);
        }
        stop(m_socketTimer);
        m_socketTimer = startLimit(m_limits.socketMs, Ending::SocketTimeout);
    }
    // The first reason to end early wins; the reply's finished signal wakes the request.
    void end(Ending why)
    {
        if (m_ending != Ending::None) {
            return;
        }
        m_ending = why;
        stopTimers();
        if (m_reply) {
            m_reply->abort();
        }
    }

    HttpClient* m_client;
    QPointer<QNetworkReply> m_reply;
    HttpTimeouts m_limits;
    std::optional<qint64> m_maxBytes;
    std::weak_ptr<Clock> m_clock;
    Ending m_ending = Ending::None;
    bool m_connected = false;
    std::optional<Clock::TimerId> m_requestTimer;
    std::optional<Clock::TimerId> m_connectTimer;
    std::optional<Clock::TimerId> m_socketTimer;
    std::vector<QMetaObject::Connection> m_connections;
};

QString redactedUrl(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

class HttpClient::ChainSender final : public HttpSender {
public:
    ChainSender(std::shared_ptr<HttpClient* const> client,
                const std::vector<std::shared_ptr<HttpSendInterceptor>>& interceptors, std::size_t index,
                ChainSender* next)
        : m_client(std::move(client)),
          m_interceptor(index < interceptors.size() ? interceptors[index] : nullptr),
          m_next(next)
    {
    }
    Task<HttpResponse> execute(HttpRequest request) override
    {
        return step(m_client, m_interceptor, m_next, std::move(request));
    }

private:
    // The step reaches the client when it starts, not when it is made: an interceptor may make
    // it, wait, and only then await it. Once the client is gone its request fails, and nothing
    // of the client is touched.
    static Task<HttpResponse> step(std::shared_ptr<HttpClient* const> clientRef,
                                   std::shared_ptr<HttpSendInterceptor> interceptor, ChainSender* next,
                                   HttpRequest request)
    {
        HttpClient* client = *clientRef;
        if (!client) {
            throw ErrorException(closedError());
        }
        if (!interceptor) {
            co_return co_await client->execute(std::move(request));
        }
        co_return co_await interceptor->intercept(*next, std::move(request), *client);
    }

    std::shared_ptr<HttpClient* const> m_client;
    std::shared_ptr<HttpSendInterceptor> m_interceptor; // none: the engine
    ChainSender* m_next;
};

HttpClient::HttpClient(HttpClientConfig config)
    : m_config(std::move(config)),
      m_manager(std::make_unique<QNetworkAccessManager>()),
      m_self(std::make_shared<HttpClient*>(this))
{
    m_manager->setCookieJar(new NoCookieJar(m_manager.get()));
    m_manager->setAutoDeleteReplies(false);
}

HttpClient::~HttpClient()
{
    *m_self = nullptr;
    // The requests still in flight fail now, while the client is whole: their coroutines go on
    // right here, not once the step that destroys the client (if it is one) has suspended.
    coroutines::IsolatedDispatchRegion region;
    for (Exchange* exchange : std::exchange(m_exchanges, {})) {
        exchange->close();
    }
}

void HttpClient::addSendInterceptor(std::shared_ptr<HttpSendInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    // The chain works on a snapshot taken now, so interceptors added meanwhile do not disturb it,
    // and it reaches the client only while the client lives.
    return sendThrough(m_self, m_interceptors, std::move(request));
}

Task<HttpResponse> HttpClient::sendThrough(std::shared_ptr<HttpClient* const> client,
                                           std::vector<std::shared_ptr<HttpSendInterceptor>> interceptors,
                                           HttpRequest request)
{
    std::vector<std::unique_ptr<ChainSender>> chain(interceptors.size() + 1);
    for (std::size_t i = chain.size(); i-- > 0;) {
        chain[i] =
            std::make_unique<ChainSender>(client, interceptors, i, i + 1 < chain.size() ? chain[i + 1].get() : nullptr);
    }
    co_return co_await chain.front()->execute(std::move(request));
}

Task<HttpResponse> HttpClient::execute(HttpRequest request)
{
    QNetworkRequest qrequest(request.url);
    for (const auto& [name, value] : request.headers) {
        qrequest.setRawHeader(name, value);
    }
    if (!m_config.jsonContentTypes.isEmpty() && !request.header("Accept")) {
        qrequest.setRawHeader("Accept", m_config.jsonContentTypes.join(','));
    }
    if (request.body && !request.header("Content-Type")) {
        qrequest.setRawHeader("Content-Type", request.body->contentType);
    }
    if (m_config.tls.configure && request.url.scheme().compare(u"https", Qt::CaseInsensitive) == 0) {
        Result<QSslConfiguration> tls = m_config.tls.configure(request.url);
        if (!tls) {
            throw ErrorException(tls.error());
        }
        qrequest.setSslConfiguration(*tls);
    }

    const HttpTimeouts limits = request.timeouts.value_or(m_config.timeouts);
    const qint64 requestTime = clock().wallMs();
    QNetworkReply* reply = request.body ? m_manager->sendCustomRequest(qrequest, request.method, request.body->data)
                                        : m_manager->sendCustomRequest(qrequest, request.method);
    const QUrl url = request.url;
    Exchange exchange(*this, reply, limits, request.maxResponseBytes, url);

    if (!reply->isFinished()) {
        try {
            co_await coroutines::awaitSignal(reply, &QNetworkReply::finished);
        } catch (const coroutines::SenderDestroyedError&) {
            // only the client's manager deletes a reply in flight, once the client has closed it
            throw ErrorException(closedError());
        }
    }
    exchange.stopTimers();

    switch (exchange.ending()) {
    case Ending::None: break;
    case Ending::ClientClosed: throw ErrorException(closedError());
    case Ending::TooLarge: throw ErrorException(tooLargeError(*request.maxResponseBytes));
    case Ending::RequestTimeout:
    case Ending::ConnectTimeout:
    case Ending::SocketTimeout: throw ErrorException(timeoutError(exchange.ending(), limits));
    }
    if (!isResponse(*reply)) {
        throw ErrorException(Error(ErrorKind::Network, sanitizedMessage(reply->errorString(), url), reply->error()));
    }

    HttpResponse response;
    response.url = url;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray();
    for (const auto& [name, value] : reply->rawHeaderPairs()) {
        response.headers.append({name, value});
    }
    response.body = reply->readAll();
    response.requestTimeMs = requestTime;
    response.responseTimeMs = clock().wallMs();
    if (request.maxResponseBytes && response.body.size() > *request.maxResponseBytes) {
        throw ErrorException(tooLargeError(*request.maxResponseBytes));
    }
    for (const auto& hook : m_config.responseHooks) {
        if (hook.onResponse) {
            hook.onResponse(response);
        }
    }
    co_return response;
}

bool HttpClient::isJsonResponse(const HttpResponse& response) const
{
    const auto type = response.contentType();
    if (!type) {
        return false;
    }
    for (const QByteArray& accepted : m_config.jsonContentTypes) {
        if (type->matches(QString::fromLatin1(accepted))) {
            return true;
        }
    }
    return false;
}

Result<QByteArray> HttpClient::jsonBody(const HttpResponse& response) const
{
    if (!isJsonResponse(response)) {
        const auto type = response.header("Content-Type");
        return failure(ErrorKind::Json, QStringLiteral("No JSON transformation for the content type \"%1\"")
                                            .arg(type ? QString::fromLatin1(*type) : QStringLiteral("none")));
    }
    return response.body;
}

} // namespace tanvex::common::network
