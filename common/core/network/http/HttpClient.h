#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/network/http/HttpRequest.h"
#include "common/core/network/http/HttpResponse.h"
#include "common/core/result/Error.h"

#include <QList>
#include <QSslConfiguration>
#include <QSslError>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace tanvex::common::network {

class HttpClient;

// Called for every response the client receives, before the send stage's interceptors see it.
// Must not block; it cannot change the response.
struct HttpResponseHook {
    QString name;
    std::function<void(const HttpResponse&)> onResponse;
};

// TLS of a client. Without a `configure` routine the client uses the system trust store and
// presents no certificate.
struct HttpTlsPolicy {
    // The configuration for a request to `url`; a failure fails the request before anything is
    // sent (there is no fallback to the system trust store).
    std::function<Result<QSslConfiguration>(const QUrl& url)> configure;
    // The server's certificate was accepted (a new handshake on `url`).
    std::function<void(const QUrl& url)> onVerified;
    // The server's certificate was refused; the request fails.
    std::function<void(const QUrl& url, const QList<QSslError>& errors)> onRefused;
};

struct HttpClientConfig {
    HttpTimeouts timeouts;
    // Content types whose bodies are JSON for this client (content negotiation); sent as Accept.
    QList<QByteArray> jsonContentTypes;
    std::vector<HttpResponseHook> responseHooks;
    HttpTlsPolicy tls;
};

// The continuation of the send stage: performs the request (through the remaining
// interceptors) and returns the response.
class HttpSender {
public:
    virtual ~HttpSender() = default;
    virtual coroutines::Task<HttpResponse> execute(HttpRequest request) = 0;
};

// A hook on the send stage: sees every request and the response (or failure) it produced.
// `sender` stays usable for the whole interception (once the client is gone its requests fail
// with ErrorKind::Network, also a request made before and awaited after: each step of the chain
// checks for the client when it starts); `client` only until the interceptor first suspends.
class HttpSendInterceptor {
public:
    virtual ~HttpSendInterceptor() = default;
    virtual coroutines::Task<HttpResponse> intercept(HttpSender& sender, HttpRequest request, HttpClient& client) = 0;
};

// An HTTP client over QNetworkAccessManager, one manager (and so one connection pool) per
// client. Main thread only. A request that gets a status line is a response whatever the
// status; transport failures and time-outs throw ErrorException (ErrorKind::Network, Timeout,
// Crypto), and a cancelled caller aborts the exchange. Nothing is logged. Keeps no cookies.
//
// Each exchange on the wire belongs to the request's coroutine alone: however the request ends
// (an answer, a failure, a time-out, a cancelled caller, its frame destroyed while it waits),
// its timers stop and its reply is aborted and released right then. Destroying the client ends
// the exchanges still in flight the same way; their requests fail (ErrorKind::Network) before the
// destructor returns, and a request sent meanwhile fails at once.
class HttpClient final {
public:
    explicit HttpClient(HttpClientConfig config);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Sends through the interceptors (in the order they were added), then the engine.
    coroutines::Task<HttpResponse> send(HttpRequest request);

    // Appends an interceptor to the send stage.
    void addSendInterceptor(std::shared_ptr<HttpSendInterceptor> interceptor);

    [[nodiscard]] const HttpClientConfig& config() const { return m_config; }

    // Whether the response's content type (type/subtype, parameters ignored) is one this
    // client decodes as JSON.
    [[nodiscard]] bool isJsonResponse(const HttpResponse& response) const;
    // The body for the JSON reader, or a Json error when the content type is not negotiated.
    [[nodiscard]] Result<QByteArray> jsonBody(const HttpResponse& response) const;

private:
    class ChainSender;
    class Exchange;
    static coroutines::Task<HttpResponse> sendThrough(std::shared_ptr<HttpClient* const> client,
                                                      std::vector<std::shared_ptr<HttpSendInterceptor>> interceptors,
                                                      HttpRequest request);
    coroutines::Task<HttpResponse> execute(HttpRequest request);

    HttpClientConfig m_config;
    std::vector<std::shared_ptr<HttpSendInterceptor>> m_interceptors;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    // The exchanges in flight (each one a local of its request's coroutine).
    std::vector<Exchange*> m_exchanges;
    // This client while it lives, null once it is destroyed: what the requests' chains reach it by.
    std::shared_ptr<HttpClient*> m_self;
};

// The address without user information, query or fragment: what may appear in messages.
[[nodiscard]] QString redactedUrl(const QUrl& url);

} // namespace tanvex::common::network
