/*
 * Carries out the prompts' actions and feeds the unread count into their state. sendAction starts
 * one coroutine per tap, and each holds the shared Collaborators instead of the view model, so it
 * works on the services alone. Update and Later run through without suspending, while the two
 * support actions wait for the questionnaire, the navigator or the config. The constructor also
 * starts the collector that turns unread counts into UpdateState.
 */
#include "app/ui/main/pop_ups/update/UpdateVMImpl.h"

#include "app/texts/AppTexts.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/remote_config/store/Links.h"
#include "common/core/remote_config/update/AppUpdateManager.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/questionnaire/repository/SupportQuestionnaireRepository.h"
#include "common/features/support/messages/SupportRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/snackbar/SnackBarManager.h"

namespace tanvex::app {

namespace co = common::coroutines;
using common::presentation::SnackBarInfo;
using Method = navigation::InAppUpdateArgs::Method;

// Kept behind a shared_ptr that each action copies, so the services stay alive for as long as a
// running job needs them.
struct UpdateVMImpl::Collaborators {
    std::shared_ptr<navigation::TanvexNavigator> navigator;
    std::shared_ptr<common::support::SupportNavigator> supportNavigator;
    std::shared_ptr<common::questionnaire::SupportQuestionnaireRepository> questionnaireRepository;
    std::shared_ptr<common::support::SupportRepository> supportRepository;
    std::shared_ptr<const common::remote_config::ConfigStore> configStore;
    std::shared_ptr<common::utils::LoadingIndicationManager> loading;
    std::shared_ptr<const navigation::InAppUpdateArgs> args;
    std::shared_ptr<common::utils::AppUtils> appUtils;
    std::shared_ptr<const common::utils::AppIdentity> identity;
    std::shared_ptr<common::presentation::SnackBarManager> snackBars;
    std::shared_ptr<common::remote_config::AppUpdateManager> updateManager;
    std::shared_ptr<DownloadedUpdateOpener> downloadedUpdateOpener;

    void update() const
    {
        // The update manager is asked first and the offer is read from it afterwards, so the
        // opener gets the offer as it stands after handleUpdate().
        updateManager->handleUpdate();
        // Without an opener the action ends here: no snackbar, and even a regular prompt stays.
        if (!downloadedUpdateOpener) {
            return;
        }
        switch (downloadedUpdateOpener->open(updateManager->inAppUpdate().value())) {
        case DownloadedUpdateOpener::Opened::Nothing:
            // Nothing could be opened: the prompt stays, and says so.
            snackBars->showMessage(SnackBarInfo::error(textData(AppString::update_open_failed)));
            return;
        case DownloadedUpdateOpener::Opened::DownloadFolder:
            snackBars->showMessage(SnackBarInfo::success(textData(AppString::update_download_folder_opened)));
            break;
        case DownloadedUpdateOpener::Opened::OfferPage:
            snackBars->showMessage(SnackBarInfo::success(textData(AppString::update_page_opened)));
            break;
        }
        // Reached only when something was opened, since Nothing returns above. A regular prompt
        // has then done its work; a forced one remains over the app.
        if (args->updateMethod == Method::Regular) {
            navigator->dismissPopUp();
        }
    }

    // Support for the questionnaire's second top-level option (none without one).
    static co::Task<void> openSupportForQuestionnaire(std::shared_ptr<Collaborators> c)
    {
        const common::questionnaire::SupportQuestionModel root = co_await c->questionnaireRepository->questions();
        std::optional<common::questionnaire::SupportQuestionRequest> request;
        // Index 1 needs two options: with connection, payment and other the request is made from
        // payment, with connection alone it stays empty.
        if (root.options.size() >= 2) {
            request = common::questionnaire::asRequest(root.options[1]);
        }
        co_await c->supportNavigator->navigateToSupport(std::move(request));
        // The wait is part of the task run under withLoading, so the loading remains for another
        // 250 ms after navigateToSupport has finished.
        co_await co::delay(SupportLoadingTailMs);
    }

    // Takes the pointer by value, as the coroutine's frame has to own it across each co_await; a
    // reference could dangle once sendAction has returned.
    static co::Task<void> support(std::shared_ptr<Collaborators> c)
    {
        if (!c->identity->supportFormEnabled()) {
            co_await c->supportNavigator->navigateToSupport(std::nullopt);
            co_return;
        }
        co_await c->loading->withLoading<void>(textData(AppString::support_questionnaire_loading),
                                               openSupportForQuestionnaire(c));
    }

    static co::Task<void> copyEmailSupport(std::shared_ptr<Collaborators> c)
    {
        const QString address = co_await common::remote_config::emailSupportLink(c->configStore);
        // Copying precedes the message, which would otherwise claim a copy not yet made.
        c->appUtils->copyText(address);
        c->snackBars->showMessage(SnackBarInfo::success(textData(AppString::copied)));
    }
};

// args is copied both times, not moved: the base class takes it first, and the collaborators still
// need it after that.
UpdateVMImpl::UpdateVMImpl(
    std::shared_ptr<common::component::ComponentContext> componentContext,
    std::shared_ptr<navigation::TanvexNavigator> navigator,
    std::shared_ptr<common::support::SupportNavigator> supportNavigator,
    std::shared_ptr<common::questionnaire::SupportQuestionnaireRepository> questionnaireRepository,
    std::shared_ptr<common::support::SupportRepository> supportRepository,
    std::shared_ptr<const common::remote_config::ConfigStore> configStore,
    std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
    std::shared_ptr<const navigation::InAppUpdateArgs> args, std::shared_ptr<common::utils::AppUtils> appUtils,
    std::shared_ptr<const common::utils::AppIdentity> identity,
    std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
    std::shared_ptr<common::remote_config::AppUpdateManager> updateManager,
    std::shared_ptr<DownloadedUpdateOpener> downloadedUpdateOpener)
    : UpdateVM(std::move(componentContext), args),
      m_c(std::make_shared<Collaborators>(
          Collaborators{std::move(navigator), std::move(supportNavigator), std::move(questionnaireRepository),
                        std::move(supportRepository), std::move(configStore), std::move(loadingIndicationManager), args,
                        std::move(appUtils), std::move(identity), std::move(snackBarManager), std::move(updateManager),
                        std::move(downloadedUpdateOpener)}))
{
    // The state is set in the onEachVM step, so collect() has nothing left to do but run the flow.
    // The callback uses this, so the job must not outlive the view model, hence viewModelScope.
    viewModelScope().launch(common::presentation::onEachVM(m_c->supportRepository->unreadCount(), [this](qint32 count) {
                                setStateValue(UpdateState{count});
                            }).collect([](qint32) {}));
}

void UpdateVMImpl::sendAction(UpdateAction action)
{
    // There is no default, so an UpdateAction added later does nothing until it gets a case here.
    switch (action) {
    case UpdateAction::Update:
        viewModelScope().launch([c = m_c]() -> co::Task<void> {
            c->update();
            co_return;
        });
        break;
    case UpdateAction::Later:
        viewModelScope().launch([c = m_c]() -> co::Task<void> {
            c->navigator->dismissPopUp();
            co_return;
        });
        break;
    case UpdateAction::Support: viewModelScope().launch(Collaborators::support(m_c)); break;
    case UpdateAction::CopyEmailSupport: viewModelScope().launch(Collaborators::copyEmailSupport(m_c)); break;
    }
}

} // namespace tanvex::app
