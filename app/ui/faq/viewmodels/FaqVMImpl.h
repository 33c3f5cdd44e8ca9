#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/ui/faq/viewmodels/FaqVM.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppUtils.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <memory>

namespace tanvex::app::ui::faq {

// The FAQ screen at work. Its state is built once from the address of its arguments and never
// changes. Every action is a task of its own in the view model's scope:
// - InAppSupport opens support (in a task of its own) and EmailSupport a mail to support;
// - CopyEmailSupport copies the configured support address (the built-in one without it);
// - CopyOfficialWebsiteLink copies the configured official website, OfficialWebsite opens it;
//   without one configured neither does anything;
// - CurrentVersion opens the help-centre article about the current version.
// "Copied!" is shown after a copy, never when nothing was copied. Back is a plain pop of the
// screen stack (a stack of one stays).
class FaqVMImpl final : public FaqVM {
    Q_OBJECT

public:
    FaqVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
              std::shared_ptr<const navigation::FaqArgs> args,
              std::shared_ptr<common::presentation::ExternalBrowser> externalBrowser,
              std::shared_ptr<common::support::SupportNavigator> supportNavigator,
              std::shared_ptr<common::remote_config::ConfigStore> configStore,
              std::shared_ptr<common::utils::AppUtils> appUtils, std::shared_ptr<navigation::TanvexNavigator> navigator,
              std::shared_ptr<common::presentation::SnackBarManager> snackBarManager);

    void sendAction(FaqAction action) override;

private:
    common::coroutines::Task<void> carryOut(FaqAction action);
    common::coroutines::Task<void> handleOpenWebsite();
    common::coroutines::Task<void> handleCopyWebsiteLink();
    common::coroutines::Task<void> handleCopyEmail();
    void handleOpenSupport();
    common::coroutines::Task<std::optional<QString>> officialWebsite() const;
    void showCopied();

    std::shared_ptr<common::presentation::ExternalBrowser> m_externalBrowser;
    std::shared_ptr<common::support::SupportNavigator> m_supportNavigator;
    std::shared_ptr<common::remote_config::ConfigStore> m_configStore;
    std::shared_ptr<common::utils::AppUtils> m_appUtils;
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::presentation::SnackBarManager> m_snackBarManager;
};

} // namespace tanvex::app::ui::faq
