#pragma once

#include "common/core/network/http/ContentType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace tanvex::common::network {

// A complete response: status line, headers and the whole body.
struct HttpResponse {
    QUrl url; // the address of the request that produced it
    int status = 0;
    QByteArray reasonPhrase;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    qint64 requestTimeMs = 0; // wall clock when the request was sent
    qint64 responseTimeMs = 0; // wall clock when the body was complete

    [[nodiscard]] bool isSuccess() const { return status >= 200 && status <= 299; }
    // The first header of that name (compared without regard to case).
    [[nodiscard]] std::optional<QByteArray> header(const QByteArray& name) const;
    [[nodiscard]] std::optional<ContentType> contentType() const;
    // The body decoded with the charset of the content type (UTF-8 by default).
    [[nodiscard]] QString text() const;
    // "503 Service Unavailable": the code, a space and the reason phrase.
    [[nodiscard]] QString statusText() const;
};

} // namespace tanvex::common::network
