#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/features/account/AccountApiHelper.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace tanvex::common::account {

class AccountRepository;

// Reports every account call as one "accountApiEvents" event, its credentials blanked.
class AccountMetricHelper {
public:
    class Lazy;

    AccountMetricHelper(std::shared_ptr<tracking::AnalyticsManager> metric, std::weak_ptr<AccountRepository> account,
                        std::shared_ptr<utils::AppInfoProvider> appInfo);
    virtual ~AccountMetricHelper() = default;

    // Builds the event from the given values and hands it over; returns at once.
    virtual void accountApiAction(ApiRequestType type, const QString& idfa, const QString& phone, const QString& email,
                                  const QString& responseBody, const QString& status);

    // Derives phone and e-mail from `login` (digits: phone; "@": e-mail; the rest from the
    // stored account) and the device id, then sends.
    coroutines::Task<void> metric(ApiRequestType type, QString response, bool success, std::optional<QString> login);

    // A finished call: the rendered value on success, the failure's message otherwise.
    template <class T>
    coroutines::Task<void> track(const Result<T>& result, ApiRequestType type, std::optional<QString> login)
    {
        if (result) {
            QString rendered;
            if constexpr (!std::is_void_v<T>) {
                rendered = json::toJsonString(*result);
            }
            co_await metric(type, std::move(rendered), true, std::move(login));
        } else {
            co_await metric(type, result.error().message, false, std::move(login));
        }
    }

    // The text with the value of every member named "token", "aToken", "password", "tempPwd",
    // "reset_token" or "code", at any depth, replaced by the empty text; text that is not a
    // JSON object or array is returned unchanged.
    [[nodiscard]] static QString blankCredentials(const QString& text);

private:
    std::shared_ptr<tracking::AnalyticsManager> m_metric;
    std::weak_ptr<AccountRepository> m_account;
    std::shared_ptr<utils::AppInfoProvider> m_appInfo;
};

// Creates the helper on the first read of `value`, once.
class AccountMetricHelper::Lazy {
public:
    using Initializer = std::function<std::shared_ptr<AccountMetricHelper>()>;
    explicit Lazy(Initializer init) : m_init(std::move(init)) {}

    [[nodiscard]] std::shared_ptr<AccountMetricHelper> value() const
    {
        std::call_once(m_once, [this] {
            m_value = m_init();
            m_initialized = true;
        });
        return m_value;
    }
    [[nodiscard]] bool isInitialized() const { return m_initialized; }

private:
    Initializer m_init;
    mutable std::once_flag m_once;
    mutable std::shared_ptr<AccountMetricHelper> m_value;
    mutable std::atomic<bool> m_initialized{false};
};

} // namespace tanvex::common::account
