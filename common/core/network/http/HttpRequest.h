#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace tanvex::common::network {

// Time limits of one exchange; 0 means no limit.
struct HttpTimeouts {
    qint64 requestMs = 0; // the whole exchange, from sending to the last byte of the body
    qint64 connectMs = 0; // until the request has been sent (connection and TLS handshake)
    qint64 socketMs = 0; // between two reads or writes once connected

    friend bool operator==(const HttpTimeouts&, const HttpTimeouts&) = default;
};

// A request body. Text bodies (JSON among them) are UTF-8 text; forms are sent
// "application/x-www-form-urlencoded; charset=UTF-8".
struct HttpBody {
    enum class Kind { Text, Bytes, Form };

    Kind kind = Kind::Bytes;
    QByteArray contentType;
    QByteArray data;

    [[nodiscard]] static HttpBody text(const QString& text, QByteArray contentType);
    [[nodiscard]] static HttpBody json(QByteArray utf8Json);
    [[nodiscard]] static HttpBody bytes(QByteArray data, QByteArray contentType);
    // Fields in the given order, names and values percent-encoded.
    [[nodiscard]] static HttpBody form(const QList<std::pair<QString, QString>>& fields);
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    std::optional<HttpBody> body;
    // Replaces the client's time-outs for this request.
    std::optional<HttpTimeouts> timeouts;
    // A response body larger than this fails the request (untrusted services).
    std::optional<qint64> maxResponseBytes;

    [[nodiscard]] static HttpRequest get(QUrl url);
    [[nodiscard]] static HttpRequest post(QUrl url, HttpBody body);

    // Replaces every header of that name (compared without regard to case).
    HttpRequest& setHeader(const QByteArray& name, const QByteArray& value);
    [[nodiscard]] std::optional<QByteArray> header(const QByteArray& name) const;
    // Appends "name=value" (percent-encoded) after the query parameters the address has.
    HttpRequest& addQueryParameter(const QString& name, const QString& value);
    HttpRequest& setJsonBody(QByteArray utf8Json);
};

} // namespace tanvex::common::network
