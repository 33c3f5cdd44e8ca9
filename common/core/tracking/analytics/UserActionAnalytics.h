#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"
#include "common/core/tracking/analytics/AnalyticsManager.h"
#include "common/core/tracking/analytics/TrackingEvent.h"
#include "common/core/utils/AppIdentity.h"

#include <QString>

#include <functional>
#include <memory>

namespace tanvex::common::tracking {

// Sends user-action events: the table "UserAction" followed by the platform metric key, with the
// values "action" and "actionGroup" and the caller's parameters.
class UserActionAnalytics {
public:
    // The functional groups; each is sent under its key, which equals the entry name.
    enum class Group {
        Main,
        Config,
        Share,
        Account,
        SignUp,
        SignIn,
        Restore,
        ChangePhone,
        ChangeEmail,
        ChangePassword,
        PopUp,
        Banner,
        Logs,
        Crash,
    };
    [[nodiscard]] static QString key(Group group);

    using Params = TrackingValues;
    // Fills the value map of an event; may add entries and replace "action" and "actionGroup".
    using ParamsBuilder = std::function<void(Params&)>;

    class Grouped;

    UserActionAnalytics(std::shared_ptr<AnalyticsManager> analytics,
                        std::shared_ptr<const utils::AppIdentity> identity);

    // Builds the event and tracks it with the common parameters; returns at once, never fails
    // the caller.
    void invoke(const QString& action, Group group, const ParamsBuilder& params = {}) const;
    void invoke(const QString& action, const QString& group, const ParamsBuilder& params = {}) const;
    void operator()(const QString& action, Group group, const ParamsBuilder& params = {}) const
    {
        invoke(action, group, params);
    }

    // Builds the event with `params` as extra values and waits for trackAndWait (common
    // parameters on, the caller's retryFailure); returns its result.
    [[nodiscard]] coroutines::Task<Result<void>> invokeAndWait(QString action, Group group, Params params,
                                                               bool retryFailure) const;

    [[nodiscard]] Grouped withGroup(Group group) const;

    // The event that invoke sends (table, "action", "actionGroup", then the builder's entries).
    [[nodiscard]] TrackingEvent buildEvent(const QString& action, const QString& group,
                                           const ParamsBuilder& params) const;

private:
    std::shared_ptr<AnalyticsManager> m_analytics;
    std::shared_ptr<const utils::AppIdentity> m_identity;
};

// A user-action sender bound to one group, with common parameters (empty at creation) that are
// added to every event it sends and win over the call's own parameters. Not thread-safe.
class UserActionAnalytics::Grouped {
public:
    Grouped(UserActionAnalytics analytics, Group group);
    Grouped(const std::shared_ptr<const UserActionAnalytics>& analytics, Group group);

    // Copies every entry into the common parameters (replacing equal keys); chainable.
    Grouped& addCommonParams(const Params& params);

    // Fire and forget: the event of the bound group with the builder's entries, then the common
    // parameters.
    void action(const QString& action, const ParamsBuilder& params = {}) const;
    void action(const QString& action, const Params& params) const;

    // Waits for the send of the event with `params` merged with the common parameters.
    [[nodiscard]] coroutines::Task<Result<void>> actionAndWait(QString action, Params params, bool retryFailure) const;

    [[nodiscard]] Group group() const { return m_group; }
    [[nodiscard]] const Params& commonParams() const { return m_commonParams; }

private:
    UserActionAnalytics m_analytics;
    Group m_group;
    Params m_commonParams;
};

} // namespace tanvex::common::tracking
