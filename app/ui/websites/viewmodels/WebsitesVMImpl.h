#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/ui/websites/viewmodels/WebsitesVM.h"
#include "common/features/websites/repository/WebsitesRepository.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <memory>

namespace tanvex::app::ui::websites {

// The website shortcuts screen at work. It starts with the rows of its arguments and, from
// 0.5 s on, shows the stored sites (newest first) as the repository reports them. Every action
// is a task of its own in the view model's scope: Open goes to the outside browser; Edit and
// Delete go to the repository, whose list then brings the change (an edit with an address that
// is not http(s) is refused and says so; an edit of a site that is gone does nothing); Add
// stores the typed address and says whether it was saved, then tells the add field. Back is a
// plain pop of the screen stack (a stack of one stays).
class WebsitesVMImpl final : public WebsitesVM {
    Q_OBJECT

public:
    WebsitesVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                   std::shared_ptr<const navigation::WebsitesArgs> args,
                   std::shared_ptr<navigation::TanvexNavigator> navigator,
                   std::shared_ptr<common::websites::WebsitesRepository> websitesRepository,
                   std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
                   std::shared_ptr<common::presentation::ExternalBrowser> externalBrowser);

    void sendAction(WebsitesAction action) override;

private:
    common::coroutines::Task<void> carryOut(WebsitesAction action);
    common::coroutines::Task<void> addWebSite(QString url);
    common::coroutines::Task<void> editSite(WebsitesAction::Edit edit);

    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::websites::WebsitesRepository> m_websitesRepository;
    std::shared_ptr<common::presentation::SnackBarManager> m_snackBarManager;
    std::shared_ptr<common::presentation::ExternalBrowser> m_externalBrowser;
};

} // namespace tanvex::app::ui::websites
