#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/core/utils/LocaleManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/questionnaire/repository/SupportQuestionnaireRepository.h"
#include "common/features/support/desk/SupportCore.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/features/support/navigator/SupportNavigatorCore.h"
#include "common/features/support/navigator/SupportReadiness.h"
#include "common/features/vpn/tracker/VPNConnectionTracker.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <memory>

namespace tanvex::common::support {

// Whether `timeMs` (epoch milliseconds; 0 or less: no time recorded) lies within `windowSeconds`
// before now, the end of the window included.
[[nodiscard]] bool isInsideRadiusWindow(qint64 timeMs, qint32 windowSeconds);

// The support desk's custom ticket fields.
inline constexpr qint64 kLoginFieldId = 32918663477010;
inline constexpr qint64 kSubscriptionFieldId = 32918750098578;

// The one way into the support desk. Every request first waits (at most 15 s, under the global
// loading indicator) for the desk to know the user. On the desktop it then opens the desk's web
// support form; on the other platforms it opens the user's open requests, the support
// questionnaire, a new ticket, or, right after a VPN connection came up on Android, the pop-up
// that asks the user to wait. Every desk request carries the tags, subject and fields below.
// One navigator per user (its only state is whether it showed that pop-up); everything runs in
// the caller's coroutine.
class SupportNavigatorImpl final : public SupportNavigator {
public:
    static constexpr qint64 ReadinessWaitMs = 15000;
    static constexpr qint64 ConnectionGuardMs = 60000;
    static inline const QString AffiliateTag = QStringLiteral("affiliate_interested");

    SupportNavigatorImpl(
        std::shared_ptr<SupportNavigatorCore> navigator,
        std::shared_ptr<questionnaire::SupportQuestionnaireRepository> supportQuestionnaireRepository,
        std::shared_ptr<utils::LocaleManager> locale, std::shared_ptr<SupportCore> core,
        std::shared_ptr<account::AccountRepository> account, std::shared_ptr<utils::AppInfoProvider> appInfo,
        std::shared_ptr<presentation::ExternalBrowser> browser,
        std::shared_ptr<const remote_config::ConfigStore> configs,
        std::shared_ptr<utils::LoadingIndicationManager> loading, std::shared_ptr<settings::SettingsStore> settings,
        std::shared_ptr<const utils::AppIdentity> identity, std::shared_ptr<presentation::SnackBarManager> snackBar,
        std::shared_ptr<vpn::VPNConnectionTracker> tracker, std::shared_ptr<SupportReadiness> readiness);

    coroutines::Task<void> navigateToSupport(std::optional<questionnaire::SupportQuestionRequest> request) override;
    // Opens support at the questionnaire's affiliate question (option 5, then 2, then 0 of the
    // root); a questionnaire without that path opens support without a question.
    coroutines::Task<void> navigateToAffiliateSupport() override;
    // `message` none: a ticket with an empty first message.
    coroutines::Task<void> createAndOpenNewTicket(QStringList extraTags, std::optional<QString> message) override;
    coroutines::Task<void> openEmailSupport() override;
    // In "zh-cn" when the language contains "zh", else "en-us".
    void openArticle(const QString& id) override;
    // "Support <platform>: <app> <system version>, <version>, <device id>, <device>".
    coroutines::Task<QString> supportSubject() override;

    // --- what a desk request carries ---

    // "sdkform_radiuserror" (a rejected VPN login within the window), "..._unknowntime" (one
    // ever), "sdkform_emptyradius", "..._unknowntime" (missing VPN credentials), in this order.
    coroutines::Task<QStringList> radiusTags();
    // Clears the four markers (the window stays).
    coroutines::Task<void> consumeRadiusFlags();
    // "Support", the identity's extra tags, its platform, the version text, the RADIUS tags, the
    // form tags (or "no_sdkform"), the version with the platform's first letter, `extraTags`.
    coroutines::Task<QStringList> supportTags(account::AccountModelPtr account, bool form, QStringList extraTags);
    // The device maker on Android, the model without its "(...)" part elsewhere.
    [[nodiscard]] QString supportDeviceInfo() const;
    // supportSubject with the login (or "anonymus") before the device.
    coroutines::Task<QString> supportEmailSubject();
    // The login and the subscription field; without an account only an empty login.
    [[nodiscard]] SupportFields supportFields(const account::AccountModelPtr& account) const;
    // The application version, with "." and the suffix when the suffix is not blank.
    [[nodiscard]] QString versionText() const;

    [[nodiscard]] bool cantGoToSupportShown() const { return m_cantGoToSupportShown; }

private:
    coroutines::Task<bool> awaitReady();
    template <class T>
    coroutines::Task<T> withLoadingIndication(coroutines::Task<T> block);
    coroutines::Task<void> actualSupportNavigation(std::optional<questionnaire::SupportQuestionRequest> request);
    coroutines::Task<void> openRequestList(QStringList extraTags);
    coroutines::Task<account::AccountModelPtr> storedAccount();
    void showCantFetchError();

    std::shared_ptr<SupportNavigatorCore> m_navigator;
    std::shared_ptr<questionnaire::SupportQuestionnaireRepository> m_questionnaire;
    std::shared_ptr<utils::LocaleManager> m_locale;
    std::shared_ptr<SupportCore> m_core;
    std::shared_ptr<account::AccountRepository> m_account;
    std::shared_ptr<utils::AppInfoProvider> m_appInfo;
    std::shared_ptr<presentation::ExternalBrowser> m_browser;
    std::shared_ptr<const remote_config::ConfigStore> m_configs;
    std::shared_ptr<utils::LoadingIndicationManager> m_loading;
    std::shared_ptr<settings::SettingsStore> m_settings;
    std::shared_ptr<const utils::AppIdentity> m_identity;
    std::shared_ptr<presentation::SnackBarManager> m_snackBar;
    std::shared_ptr<vpn::VPNConnectionTracker> m_tracker;
    std::shared_ptr<SupportReadiness> m_readiness;

    settings::ReadWriteSettingsPropertyPtr<bool> m_hadRadiusError;
    settings::ReadWriteSettingsPropertyPtr<qint64> m_radiusErrorTime;
    settings::ReadWriteSettingsPropertyPtr<bool> m_emptyRadiusEver;
    settings::ReadWriteSettingsPropertyPtr<qint64> m_emptyRadiusTime;
    settings::ReadWriteSettingsPropertyPtr<qint32> m_radiusErrorWindowSeconds;

    bool m_cantGoToSupportShown = false;
};

} // namespace tanvex::common::support
