#pragma once

#include "common/features/account/RestoreFlowManager.h"
#include "common/presentation/auth/viewmodels/RequestFormVMImpl.h"

namespace tanvex::common::auth {

// The three steps of a password restoration. Their requests are calls of the one
// RestoreFlowManager they share, which passes the login, the method and the back end's
// intermediate results on; their screens carry no arguments. Their events go to the group
// Restore; they send no success event.

// Step 1 of 3: the login. Its request starts a new restoration; success opens step 2.
class RestoreVMImpl : public RequestFormVMImpl {
    Q_OBJECT

public:
    RestoreVMImpl(account::AuthMethod method, std::shared_ptr<AuthFlowDependencies> deps,
                  std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                  std::shared_ptr<account::AccountRepository> authRepository,
                  std::shared_ptr<account::RestoreFlowManager> manager,
                  std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                  std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                  std::shared_ptr<const remote_config::ConfigStore> configs,
                  std::shared_ptr<support::SupportNavigator> support,
                  std::shared_ptr<presentation::SnackBarManager> snackBar);

    void success(AuthValue data) override;
};

// Step 2 of 3: the 5-character code, for the login that step 1 kept. Success opens step 3.
class RestoreCodeVMImpl : public RequestFormVMImpl {
    Q_OBJECT

public:
    RestoreCodeVMImpl(std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                      std::shared_ptr<AuthFlowDependencies> deps,
                      std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                      std::shared_ptr<account::AccountRepository> authRepository,
                      std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                      std::shared_ptr<account::RestoreFlowManager> manager,
                      std::shared_ptr<const remote_config::ConfigStore> configs,
                      std::shared_ptr<support::SupportNavigator> support,
                      std::shared_ptr<presentation::SnackBarManager> snackBar);

    void success(AuthValue data) override;
};

// Step 3 of 3: the new password and its confirmation. Success shows the restoration pop-up for
// the method and returns to the main connect screen.
class RestoreNewPasswordVMImpl : public RequestFormVMImpl {
    Q_OBJECT

public:
    RestoreNewPasswordVMImpl(std::shared_ptr<AuthFlowDependencies> deps,
                             std::shared_ptr<component::ComponentContext> componentContext, Checker validator,
                             std::shared_ptr<account::AccountRepository> authRepository,
                             std::shared_ptr<account::RestoreFlowManager> manager,
                             std::shared_ptr<utils::LoadingIndicationManager> loadingIndicationManager,
                             std::shared_ptr<const tracking::UserActionAnalytics> tracking,
                             std::shared_ptr<const remote_config::ConfigStore> configs,
                             std::shared_ptr<support::SupportNavigator> support,
                             std::shared_ptr<presentation::SnackBarManager> snackBar);

    void success(AuthValue data) override;

private:
    std::shared_ptr<account::RestoreFlowManager> m_manager;
};

} // namespace tanvex::common::auth
