#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/ui/menu/email_support/EmailSupportVM.h"

#include <memory>

namespace tanvex::common::presentation {
class SnackBarManager;
}
namespace tanvex::common::support {
class SupportNavigator;
}
namespace tanvex::common::utils {
class AppUtils;
}

namespace tanvex::app::ui::menu {

// The e-mail support pop-up for the address of its EmailSupportArgs:
//
//   Copy       puts the address on the clipboard, then shows "copied"; the pop-up stays
//   OpenEmail  composes a support message in the mail program (the support navigator reads the
//              address itself), in a job of the view model; the pop-up stays
//   Close      closes the pop-up when the slot still shows an e-mail support pop-up
class EmailSupportVMImpl final : public EmailSupportVM {
    Q_OBJECT

public:
    EmailSupportVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                       std::shared_ptr<const navigation::EmailSupportArgs> args,
                       std::shared_ptr<navigation::TanvexNavigator> navigator,
                       std::shared_ptr<common::utils::AppUtils> appUtils,
                       std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                       std::shared_ptr<common::presentation::SnackBarManager> snackBarManager);

    void sendAction(EmailSupportAction action) override;

private:
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::utils::AppUtils> m_appUtils;
    std::shared_ptr<common::support::SupportNavigator> m_supportNavigator;
    std::shared_ptr<common::presentation::SnackBarManager> m_snackBars;
};

} // namespace tanvex::app::ui::menu
