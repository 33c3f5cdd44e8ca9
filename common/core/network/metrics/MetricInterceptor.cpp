/*
 * Wraps each request of the hooked client and reports its outcome as one analytics event.
 * intercept first records the request as text, then awaits the sender; a response or a caught
 * failure is reduced to a data text and a code, which send completes and passes to the tracker.
 * The response is then returned, or the original exception rethrown.
 */
#include "common/core/network/metrics/MetricInterceptor.h"

#include "common/core/coroutines/Job.h"
#include "common/core/network/http/ContentType.h"
#include "common/core/network/metrics/SecretRedaction.h"

namespace tanvex::common::network {

using coroutines::Task;

namespace {

constexpr qsizetype kRequestDataChars = 30;
const QString kCancelledText = QStringLiteral("cancelled(timeout)");

QString capturedText(const HttpResponse& response)
{
    // Other content types, and a response without one, leave the event's response text empty.
    const auto type = response.contentType();
    if (!type || !(type->matches(u"text", u"*") || type->matches(u"application", u"json"))) {
        return {};
    }
    return redactJsonSecrets(decodeText(response.body, type));
}

} // namespace

QString requestDataText(const std::optional<HttpBody>& body)
{
    if (!body) {
        return QStringLiteral("EmptyContent");
    }
    const QString type = QString::fromLatin1(body->contentType);
    switch (body->kind) {
    case HttpBody::Kind::Text:
        // Blanking comes before the cut: 30 characters of cut-off JSON may no longer parse, and
        // part of a credential could remain.
        return QStringLiteral("TextContent[") + type + QStringLiteral("] \"") +
               redactJsonSecrets(QString::fromUtf8(body->data)).left(kRequestDataChars) + u'"';
    case HttpBody::Kind::Form: return QStringLiteral("FormDataContent[") + type + u']';
    case HttpBody::Kind::Bytes: break;
    }
    return QStringLiteral("ByteArrayContent[%1, %2 bytes]").arg(type).arg(body->data.size());
}

QString requestText(const QUrl& url)
{
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.trimmed().isEmpty() && !path.startsWith(u'/')) {
        path.prepend(u'/');
    }
    const QString query = url.query(QUrl::FullyEncoded);
    // An empty query keeps its mark, so "/a?" and "/a" stay distinct in the metric.
    if (!query.isEmpty() || url.hasQuery()) {
        path += u'?';
    }
    return path + redactQuerySecrets(query);
}

MetricInterceptor::MetricInterceptor(AnalyticsEventSenderLazy tracking,
                                     std::shared_ptr<const utils::AppIdentity> identity)
    : m_tracking(std::move(tracking)), m_identity(std::move(identity))
{
}

Task<HttpResponse> MetricInterceptor::intercept(HttpSender& sender, HttpRequest request, HttpClient&)
{
    // Built before the send, because the request is moved into the sender and cannot be read
    // afterwards.
    QList<std::pair<QString, QString>> values = {{QStringLiteral("host"), request.url.host()},
                                                 {QStringLiteral("request"), requestText(request.url)},
                                                 {QStringLiteral("requestData"), requestDataText(request.body)}};
    QString failureText;
    QString failureCode;
    std::exception_ptr failure;
    try {
        HttpResponse response = co_await sender.execute(std::move(request));
        send(values, capturedText(response), QString::number(response.status));
        co_return response;
    } catch (const coroutines::CancelledError&) {
        failureText = kCancelledText;
        failureCode = QStringLiteral("1");
        failure = std::current_exception();
    } catch (const ErrorException& e) {
        // A time limit may also arrive as an error of kind Timeout; it is reported with the same
        // text and code "1" as a cancellation.
        const bool timedOut = e.error().kind == ErrorKind::Timeout;
        failureText =
            timedOut ? kCancelledText : (e.error().message.isEmpty() ? QStringLiteral("null") : e.error().message);
        failureCode = timedOut ? QStringLiteral("1") : QStringLiteral("-1");
        failure = std::current_exception();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        failureText = message.isEmpty() ? QStringLiteral("null") : message;
        failureCode = QStringLiteral("-1");
        failure = std::current_exception();
    } catch (...) {
        failureText = QStringLiteral("null");
        failureCode = QStringLiteral("-1");
        failure = std::current_exception();
    }
    // The handlers only fill in the texts and keep the exception, so one send serves them all and
    // the rethrow preserves the exception's type.
    send(values, failureText, failureCode);
    std::rethrow_exception(failure);
}

void MetricInterceptor::send(QList<std::pair<QString, QString>> values, const QString& responseData,
                             const QString& code) const
{
    const int status = code.toInt();
    values.append({QStringLiteral("responseData"), responseData});
    values.append({QStringLiteral("code"), code});
    // The codes "1" and "-1" lie outside the range and so count as errors, as does a 304; a 204 is
    // a success.
    values.append({QStringLiteral("status"),
                   status >= 200 && status <= 299 ? QStringLiteral("success") : QStringLiteral("error")});
    values.append({QStringLiteral("platform"), m_identity->platformMetricKey()});
    // The sender is resolved anew for each event. With no resolver, or none available yet, the
    // event is dropped and the request goes on unaffected.
    if (auto tracker = m_tracking ? m_tracking() : nullptr) {
        tracker->track(QString::fromLatin1(kApiEventsTable), values, true);
    }
}

} // namespace tanvex::common::network
