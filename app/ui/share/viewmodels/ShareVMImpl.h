#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/ui/share/viewmodels/ShareVM.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/presentation/toolbar/AccentInfoResponder.h"

#include <QString>

#include <memory>
#include <optional>

namespace tanvex::common::account {
class AccountRepository;
}
namespace tanvex::common::presentation {
class SnackBarManager;
}
namespace tanvex::common::remote_config {
class ConfigStore;
}
namespace tanvex::common::support {
class SupportNavigator;
}
namespace tanvex::common::tracking {
class UserActionAnalytics;
}
namespace tanvex::common::utils {
class AppIdentity;
class AppUtils;
} // namespace tanvex::common::utils

namespace tanvex::app::ui::share {

// The share screen's view model.
//
// It opens on the Affiliate tab with the code of the arguments, reports "screen_launch" (group
// Main) and at once puts the live info button into the toolbar; from 0.5 s on it follows the
// stored account's invite code ("" without an account) and the accent bubbles' support button.
// Each action runs in a task of its own:
// - ShareNow, ShareQR and CopyCode first check the code: without a decimal digit they only show
//   the error snack bar "share_error_no_invite_code" for 4 s;
// - ShareNow reports "share_now_click" and opens the share instructions for the link and code;
//   ShareQR opens the QR code of the link; without a "share" link (or a blank one) nothing opens;
// - CopyCode reports "copy_text_click", copies the code unchanged and says "copied";
// - AffiliateSupport opens the affiliate support; SelectTab selects a tab;
// - AffiliateInstructionAccentReady shows the affiliate instruction bubble at the anchor.
// The info button asks its anchor (requests, then the AffiliateInstructionRequest event); the
// anchor's answer through sendInfo shows the bubble as well. A link that does not parse ends its
// task with a failure that the scope reports.
class ShareVMImpl final : public ShareVM, public common::presentation::AccentInfoResponder {
    Q_OBJECT

public:
    static constexpr qint64 ErrorSnackBarMs = 4000;

    ShareVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                std::shared_ptr<const navigation::ShareArgs> args,
                std::shared_ptr<navigation::TanvexNavigator> navigator,
                std::shared_ptr<common::account::AccountRepository> accountRepository,
                std::shared_ptr<const common::remote_config::ConfigStore> configStore,
                std::shared_ptr<const common::tracking::UserActionAnalytics> analytics,
                std::shared_ptr<common::utils::AppUtils> appUtils,
                std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                std::shared_ptr<common::accent::AccentManager> accentManager,
                std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
                std::shared_ptr<const common::utils::AppIdentity> identity);
    ~ShareVMImpl() override;

    void sendAction(ShareAction action) override;

    [[nodiscard]] common::coroutines::Flow<common::presentation::AccentRequest> requests() const override;
    void sendInfo(const common::accent::AccentInfo& info) override;

private:
    class Responder;

    [[nodiscard]] common::coroutines::Task<void> handle(ShareAction action);
    [[nodiscard]] common::coroutines::Task<std::optional<QString>> shareLink();
    [[nodiscard]] bool checkInviteCode();
    void showAffiliateInstructions(const common::accent::AccentInfo& info);
    [[nodiscard]] common::coroutines::Task<void> handleShareNowClick();
    [[nodiscard]] common::coroutines::Task<void> handleShareQR();
    void handleAffiliateSupport();
    void observeReferralCode();
    void trailingActionInitialSetup();
    void observeAccentActions();
    void onInfoClick();
    void update(const std::function<ShareState(const ShareState&)>& transform);

    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::account::AccountRepository> m_accountRepository;
    std::shared_ptr<const common::remote_config::ConfigStore> m_configStore;
    std::shared_ptr<const common::tracking::UserActionAnalytics> m_analytics;
    std::shared_ptr<common::utils::AppUtils> m_appUtils;
    std::shared_ptr<common::support::SupportNavigator> m_supportNavigator;
    std::shared_ptr<common::accent::AccentManager> m_accentManager;
    std::shared_ptr<common::presentation::SnackBarManager> m_snackBarManager;
    std::shared_ptr<const common::utils::AppIdentity> m_identity;
    common::coroutines::MutableSharedFlow<common::presentation::AccentRequest> m_requests{0, 0};
    // What the toolbar's info button names as its responder: this view model while it lives.
    std::shared_ptr<Responder> m_responder;
};

// The invite link: `link` with the query parameters "source" = "Referral", "platform" =
// `platform` and "inviteCode" = `code` after its own, names and values written as URL query
// components (ASCII letters, digits, "-", ".", "_" and "~" as they are, a space as "+", every
// other UTF-8 byte as "%" and two upper-case hexadecimal digits). None when `link` is not an
// https URL with a host: then there is no link to share and no QR code.
[[nodiscard]] std::optional<QString> inviteLink(const QString& link, const QString& platform, const QString& code);
// `text` written as a URL query component (see inviteLink).
[[nodiscard]] QString queryComponent(const QString& text);
// Whether `code` holds a decimal digit: "0" to "9", or a character from U+0080 on whose Unicode
// general category is decimal digit number.
[[nodiscard]] bool hasDecimalDigit(const QString& code);

} // namespace tanvex::app::ui::share
