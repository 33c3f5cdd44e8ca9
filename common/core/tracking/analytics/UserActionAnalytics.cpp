#include "common/core/tracking/analytics/UserActionAnalytics.h"

namespace tanvex::common::tracking {

using coroutines::Task;

namespace {

const QString kAction = QStringLiteral("action");
const QString kActionGroup = QStringLiteral("actionGroup");

} // namespace

QString UserActionAnalytics::key(Group group)
{
    switch (group) {
    case Group::Main: return QStringLiteral("Main");
    case Group::Config: return QStringLiteral("Config");
    case Group::Share: return QStringLiteral("Share");
    case Group::Account: return QStringLiteral("Account");
    case Group::SignUp: return QStringLiteral("SignUp");
    case Group::SignIn: return QStringLiteral("SignIn");
    case Group::Restore: return QStringLiteral("Restore");
    case Group::ChangePhone: return QStringLiteral("ChangePhone");
    case Group::ChangeEmail: return QStringLiteral("ChangeEmail");
    case Group::ChangePassword: return QStringLiteral("ChangePassword");
    case Group::PopUp: return QStringLiteral("PopUp");
    case Group::Banner: return QStringLiteral("Banner");
    case Group::Logs: return QStringLiteral("Logs");
    case Group::Crash: return QStringLiteral("Crash");
    }
    return {};
}

UserActionAnalytics::UserActionAnalytics(std::shared_ptr<AnalyticsManager> analytics,
                                         std::shared_ptr<const utils::AppIdentity> identity)
    : m_analytics(std::move(analytics)), m_identity(std::move(identity))
{
}

TrackingEvent UserActionAnalytics::buildEvent(const QString& action, const QString& group,
                                              const ParamsBuilder& params) const
{
    Params values;
    values.reserve(8);
    values.insert(kAction, action);
    values.insert(kActionGroup, group);
    if (params) {
        params(values);
    }
    return TrackingEvent(QStringLiteral("UserAction") + m_identity->platformMetricKey(), std::move(values),
                         m_identity->analyticsProjectId());
}

void UserActionAnalytics::invoke(const QString& action, Group group, const ParamsBuilder& params) const
{
    invoke(action, key(group), params);
}

void UserActionAnalytics::invoke(const QString& action, const QString& group, const ParamsBuilder& params) const
{
    m_analytics->track(buildEvent(action, group, params), true);
}

Task<Result<void>> UserActionAnalytics::invokeAndWait(QString action, Group group, Params params,
                                                      bool retryFailure) const
{
    TrackingEvent event = buildEvent(action, key(group), [&params](Params& values) {
        for (const auto& entry : params) {
            values.insert(entry.key, entry.value);
        }
    });
    std::shared_ptr<AnalyticsManager> analytics = m_analytics;
    co_return co_await analytics->trackAndWait(std::move(event), true, retryFailure);
}

UserActionAnalytics::Grouped UserActionAnalytics::withGroup(Group group) const
{
    return Grouped(*this, group);
}

UserActionAnalytics::Grouped::Grouped(UserActionAnalytics analytics, Group group)
    : m_analytics(std::move(analytics)), m_group(group)
{
}

UserActionAnalytics::Grouped::Grouped(const std::shared_ptr<const UserActionAnalytics>& analytics, Group group)
    : Grouped(*analytics, group)
{
}

UserActionAnalytics::Grouped& UserActionAnalytics::Grouped::addCommonParams(const Params& params)
{
    for (const auto& entry : params) {
        m_commonParams.insert(entry.key, entry.value);
    }
    return *this;
}

void UserActionAnalytics::Grouped::action(const QString& action, const ParamsBuilder& params) const
{
    const Params& common = m_commonParams;
    m_analytics.invoke(action, m_group, [&params, &common](Params& values) {
        if (params) {
            params(values);
        }
        for (const auto& entry : common) {
            values.insert(entry.key, entry.value);
        }
    });
}

void UserActionAnalytics::Grouped::action(const QString& action, const Params& params) const
{
    this->action(action, [&params](Params& values) {
        for (const auto& entry : params) {
            values.insert(entry.key, entry.value);
        }
    });
}

Task<Result<void>> UserActionAnalytics::Grouped::actionAndWait(QString action, Params params, bool retryFailure) const
{
    for (const auto& entry : m_commonParams) {
        params.insert(entry.key, entry.value);
    }
    UserActionAnalytics analytics = m_analytics;
    co_return co_await analytics.invokeAndWait(std::move(action), m_group, std::move(params), retryFailure);
}

} // namespace tanvex::common::tracking
