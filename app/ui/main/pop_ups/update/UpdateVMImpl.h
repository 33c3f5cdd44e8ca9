#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/ui/main/pop_ups/update/DownloadedUpdateOpener.h"
#include "app/ui/main/pop_ups/update/UpdateVM.h"

#include <memory>

namespace tanvex::common::questionnaire {
class SupportQuestionnaireRepository;
}
namespace tanvex::common::remote_config {
class AppUpdateManager;
class ConfigStore;
} // namespace tanvex::common::remote_config
namespace tanvex::common::support {
class SupportNavigator;
class SupportRepository;
} // namespace tanvex::common::support
namespace tanvex::common::utils {
class AppIdentity;
class AppUtils;
class LoadingIndicationManager;
} // namespace tanvex::common::utils
namespace tanvex::common::presentation {
class SnackBarManager;
}

namespace tanvex::app {

// The update prompts' actions, each in a job of its own in viewModelScope (two taps, two jobs):
//
//   Update            asks the update manager to install; on this desktop also opens the verified
//                     download's folder, else the offer's page, and says so in a snackbar, after
//                     which a regular prompt closes (a forced one stays)
//   Later             closes the prompt
//   Support           with the support form: under the "support_questionnaire_loading" loading,
//                     opens support for the questionnaire's second top-level option (none when
//                     the questionnaire has fewer than two) and waits 0.25 s; without the form,
//                     opens support without a request
//   CopyEmailSupport  copies the support e-mail address, then shows "copied"
//
// From 0.5 s after construction the state follows the unread support messages.
class UpdateVMImpl final : public UpdateVM {
    Q_OBJECT

public:
    static constexpr qint64 SupportLoadingTailMs = 250;

    UpdateVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                 std::shared_ptr<navigation::TanvexNavigator> navigator,
                 std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                 std::shared_ptr<common::questionnaire::SupportQuestionnaireRepository> questionnaireRepository,
                 std::shared_ptr<common::support::SupportRepository> supportRepository,
                 std::shared_ptr<const common::remote_config::ConfigStore> configStore,
                 std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
                 std::shared_ptr<const navigation::InAppUpdateArgs> args,
                 std::shared_ptr<common::utils::AppUtils> appUtils,
                 std::shared_ptr<const common::utils::AppIdentity> identity,
                 std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
                 std::shared_ptr<common::remote_config::AppUpdateManager> updateManager,
                 std::shared_ptr<DownloadedUpdateOpener> downloadedUpdateOpener = nullptr);

    void sendAction(UpdateAction action) override;

private:
    struct Collaborators;
    std::shared_ptr<Collaborators> m_c;
};

} // namespace tanvex::app
