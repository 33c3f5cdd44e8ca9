#include "common/core/network/http/HttpClient.h"

#include "common/core/coroutines/Clock.h"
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

enum class Timeout { None, Request, Connect, Socket };

// The live state of one exchange, shared with its timers and signal handlers.
struct Exchange {
    QPointer<QNetworkReply> reply;
    HttpTimeouts limits;
    std::optional<qint64> maxBytes;
    Timeout timedOut = Timeout::None;
    bool tooLarge = false;
    bool connected = false;
    std::optional<Clock::TimerId> requestTimer;
    std::optional<Clock::TimerId> connectTimer;
    std::optional<Clock::TimerId> socketTimer;
    std::vector<QMetaObject::Connection> connections;

    static void stop(std::optional<Clock::TimerId>& timer)
    {
        if (timer) {
            clock().cancelTimer(*timer);
            timer.reset();
        }
    }
    void stopTimers()
    {
        stop(requestTimer);
        stop(connectTimer);
        stop(socketTimer);
    }
    void abortFor(Timeout why)
    {
        if (timedOut != Timeout::None || tooLarge) {
            return;
        }
        timedOut = why;
        stopTimers();
        if (reply) {
            reply->abort();
        }
    }
};

std::optional<Clock::TimerId> startLimit(qint64 ms, const std::shared_ptr<Exchange>& ex, Timeout why)
{
    if (ms <= 0) {
        return std::nullopt;
    }
    std::weak_ptr<Exchange> weak = ex;
    return clock().startTimer(ms, [weak, why]() {
        if (auto e = weak.lock()) {
            // the timer has fired: forget its id so it is not cancelled later
            switch (why) {
            case Timeout::Request: e->requestTimer.reset(); break;
            case Timeout::Connect: e->connectTimer.reset(); break;
            case Timeout::Socket: e->socketTimer.reset(); break;
            case Timeout::None: break;
            }
            e->abortFor(why);
        }
    });
}

// Any sign of life after the connection is up restarts the socket limit.
void onActivity(const std::shared_ptr<Exchange>& ex)
{
    if (ex->timedOut != Timeout::None || ex->tooLarge) {
        return;
    }
    if (!ex->connected) {
        ex->connected = true;
        Exchange::stop(ex->connectTimer);
    }
    Exchange::stop(ex->socketTimer);
    ex->socketTimer = startLimit(ex->limits.socketMs, ex, Timeout::Socket);
}

// Releases the reply when the exchange ends for any reason, a cancellation included.
struct ReplyGuard {
    std::shared_ptr<Exchange> ex;
    ~ReplyGuard()
    {
        ex->stopTimers();
        for (auto& c : ex->connections) {
            QObject::disconnect(c);
        }
        if (ex->reply) {
            if (!ex->reply->isFinished()) {
                ex->reply->abort();
            }
            ex->reply->deleteLater();
        }
    }
};

Error timeoutError(Timeout why, const HttpTimeouts& limits)
{
    switch (why) {
    case Timeout::Request:
        return Error(ErrorKind::Timeout,
                     QStringLiteral("Request timeout has expired [request_timeout=%1 ms]").arg(limits.requestMs));
    case Timeout::Connect:
        return Error(ErrorKind::Timeout,
                     QStringLiteral("Connect timeout has expired [connect_timeout=%1 ms]").arg(limits.connectMs));
    case Timeout::Socket:
    case Timeout::None: break;
    }
    return Error(ErrorKind::Timeout,
                 QStringLiteral("Socket timeout has expired [socket_timeout=%1 ms]").arg(limits.socketMs));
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

QString redactedUrl(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

class HttpClient::ChainSender final : public HttpSender {
public:
    ChainSender(HttpClient& client, const std::vector<std::shared_ptr<HttpSendInterceptor>>& interceptors,
                std::size_t index, ChainSender* next)
        : m_client(client), m_interceptors(interceptors), m_index(index), m_next(next)
    {
    }
    Task<HttpResponse> execute(HttpRequest request) override
    {
        if (m_index == m_interceptors.size()) {
            return m_client.execute(std::move(request));
        }
        return m_interceptors[m_index]->intercept(*m_next, std::move(request), m_client);
    }

private:
    HttpClient& m_client;
    const std::vector<std::shared_ptr<HttpSendInterceptor>>& m_interceptors;
    std::size_t m_index;
    ChainSender* m_next;
};

HttpClient::HttpClient(HttpClientConfig config)
    : m_config(std::move(config)), m_manager(std::make_unique<QNetworkAccessManager>())
{
    m_manager->setCookieJar(new NoCookieJar(m_manager.get()));
    m_manager->setAutoDeleteReplies(false);
}

HttpClient::~HttpClient() = default;

void HttpClient::addSendInterceptor(std::shared_ptr<HttpSendInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    // The chain works on a snapshot, so interceptors added meanwhile do not disturb it.
    const auto interceptors = m_interceptors;
    std::vector<std::unique_ptr<ChainSender>> chain(interceptors.size() + 1);
    for (std::size_t i = chain.size(); i-- > 0;) {
        chain[i] =
            std::make_unique<ChainSender>(*this, interceptors, i, i + 1 < chain.size() ? chain[i + 1].get() : nullptr);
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

    auto ex = std::make_shared<Exchange>();
    ex->limits = request.timeouts.value_or(m_config.timeouts);
    ex->maxBytes = request.maxResponseBytes;
    const qint64 requestTime = clock().wallMs();
    QNetworkReply* reply = request.body ? m_manager->sendCustomRequest(qrequest, request.method, request.body->data)
                                        : m_manager->sendCustomRequest(qrequest, request.method);
    ex->reply = reply;
    ReplyGuard guard{ex};

    const QUrl url = request.url;
    auto& c = ex->connections;
    c.push_back(QObject::connect(reply, &QNetworkReply::requestSent, reply, [ex]() { onActivity(ex); }));
    c.push_back(QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [ex]() { onActivity(ex); }));
    c.push_back(QObject::connect(reply, &QNetworkReply::readyRead, reply, [ex]() { onActivity(ex); }));
    c.push_back(
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [ex](qint64, qint64) { onActivity(ex); }));
    c.push_back(QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [ex](qint64 received, qint64 total) {
        onActivity(ex);
        if (ex->maxBytes && (received > *ex->maxBytes || total > *ex->maxBytes) && !ex->tooLarge &&
            ex->timedOut == Timeout::None) {
            ex->tooLarge = true;
            ex->stopTimers();
            if (ex->reply) {
                ex->reply->abort();
            }
        }
    }));
    c.push_back(
        QObject::connect(reply, &QNetworkReply::encrypted, reply, [ex, url, onVerified = m_config.tls.onVerified]() {
            onActivity(ex);
            if (onVerified) {
                onVerified(url);
            }
        }));
    c.push_back(QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                                 [url, onRefused = m_config.tls.onRefused](const QList<QSslError>& errors) {
                                     if (onRefused) {
                                         onRefused(url, errors);
                                     }
                                 }));
    ex->requestTimer = startLimit(ex->limits.requestMs, ex, Timeout::Request);
    ex->connectTimer = startLimit(ex->limits.connectMs, ex, Timeout::Connect);

    if (!reply->isFinished()) {
        co_await coroutines::awaitSignal(reply, &QNetworkReply::finished);
    }
    ex->stopTimers();

    if (ex->timedOut != Timeout::None) {
        throw ErrorException(timeoutError(ex->timedOut, ex->limits));
    }
    if (ex->tooLarge) {
        throw ErrorException(
            Error(ErrorKind::Network, QStringLiteral("Response body is larger than %1 bytes").arg(*ex->maxBytes)));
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
    if (ex->maxBytes && response.body.size() > *ex->maxBytes) {
        throw ErrorException(
            Error(ErrorKind::Network, QStringLiteral("Response body is larger than %1 bytes").arg(*ex->maxBytes)));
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
