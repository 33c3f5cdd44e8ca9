#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/tracking/analytics/TrackingEvent.h"
#include "common/core/tracking/dao/MetricEvent.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/json/OrderedMap.h"

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

namespace tanvex::common::tracking {

// Names of the parameters of a metric event.
struct MetricKeys {
    static constexpr const char* KEY_APP_VERSION = "appVersion";
    static constexpr const char* KEY_INSTALL_DATE = "installDate";
    static constexpr const char* KEY_DEVICE_MODEL = "deviceModel";
    static constexpr const char* KEY_DEVICE_ID = "deviceId";
    static constexpr const char* KEY_APP_NAME = "app";
    static constexpr const char* KEY_SYSTEM_VERSION = "systemVersion";
    static constexpr const char* KEY_SESSION = "session";
    static constexpr const char* KEY_IDFA = "idfa";
    static constexpr const char* KEY_DEVICE_CODE = "deviceCode";
    static constexpr const char* KEY_LANGUAGE_CODE = "languageCode";
    static constexpr const char* KEY_TIMESTAMP = "timestamp";
    static constexpr const char* KEY_SESSION_TIME = "elapsedSinceLaunch";
    static constexpr const char* KEY_EMAIL = "email";
    static constexpr const char* KEY_PHONE = "phone";
    static constexpr const char* KEY_IS_LOGGED_IN = "isLoggedIn";
    static constexpr const char* KEY_SOURCE = "source";
    static constexpr const char* KEY_TRAFFIC_SOURCE = "trafficSource";
};

using MetricParams = json::OrderedMap<QString>;

// What an event takes from the stored account: its token, the user's e-mail and phone and the
// account's metric parameters (an absent value is sent as the empty text).
struct MetricAccount {
    std::optional<QString> token;
    std::optional<QString> email;
    std::optional<QString> phone;
    json::OrderedMap<std::optional<QString>> metricParams;

    // From the stored account's JSON ("token", "user" with "email" and "phone", "metricParams").
    [[nodiscard]] static MetricAccount fromJson(const QJsonObject& account);
};

// Builds the event to send from a tracking event: a new id, the event's app and table, and the
// parameters merged in this order (a later name replaces an earlier one): the common parameters
// (only with `includeCommonParams`), the attribution parameters as "branch" + name, "isLoggedIn",
// the account's metric parameters, the configuration's metric parameters, the event's own values.
[[nodiscard]] MetricEvent buildMetricEvent(const TrackingEvent& event, const utils::AppInfoProvider& appInfo,
                                           const std::optional<MetricAccount>& account,
                                           const MetricParams& staticParams, const MetricParams& configMetricParams,
                                           const MetricParams& attributionParams, bool includeCommonParams);

// "branch" followed by the name without every character that is not a letter or a digit.
[[nodiscard]] QString attributionParamName(const QString& name);

// The seven static common parameters of this process ("session" is a new UUID each time).
[[nodiscard]] coroutines::Task<MetricParams> computeStaticParams(std::shared_ptr<const utils::AppIdentity> identity,
                                                                 std::shared_ptr<utils::AppInfoProvider> appInfo);

// Epoch seconds of the process's first event with common parameters; none before it.
[[nodiscard]] std::optional<qint64> sessionStart();

namespace detail {
// Forgets sessionStart (tests).
void resetSessionStart();
} // namespace detail

} // namespace tanvex::common::tracking
