#pragma once

#include "common/core/network/http/HttpClient.h"
#include "common/core/network/metrics/AnalyticsEventSender.h"
#include "common/core/utils/AppIdentity.h"

namespace tanvex::common::network {

inline constexpr const char* kApiEventsTable = "ApiEvents";

// The per-call metric: every request through the hooked client leaves one "ApiEvents" event
// with the host, the path and query, the request body's text form, the response text (JSON and
// text responses only), the status code (or "1" for a cancelled or timed-out request, "-1" for
// any other failure) and "success"/"error", then the app's platform key. Credentials are
// blanked in the request and response data and in the query. The caller always receives the
// response exactly as it came and every failure unchanged. Holds no state between requests.
class MetricInterceptor final : public HttpSendInterceptor {
public:
    // `identity` gives the platform key added last to every event.
    MetricInterceptor(AnalyticsEventSenderLazy tracking, std::shared_ptr<const utils::AppIdentity> identity);

    coroutines::Task<HttpResponse> intercept(HttpSender& sender, HttpRequest request, HttpClient& client) override;

private:
    void send(QList<std::pair<QString, QString>> values, const QString& responseData, const QString& code) const;

    AnalyticsEventSenderLazy m_tracking;
    std::shared_ptr<const utils::AppIdentity> m_identity;
};

// "EmptyContent", "TextContent[<type>] \"<first 30 characters>\"" (credentials blanked first),
// "FormDataContent[<type>]" or "ByteArrayContent[<type>, <n> bytes]".
[[nodiscard]] QString requestDataText(const std::optional<HttpBody>& body);
// The encoded path (with a leading "/") and "?" and the encoded query, credentials blanked.
[[nodiscard]] QString requestText(const QUrl& url);

} // namespace tanvex::common::network
