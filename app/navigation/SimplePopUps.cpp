/*
 * Builds the pop-up models by joining their arguments with the callbacks they run. The callbacks
 * capture the collaborators they need and not this object, so a model can outlive it. Closing and
 * opening settings happen directly in the callback, while copying the support address and signing
 * in are launched as coroutines in the collaborators' scope. Both extension pop-ups come from
 * extensionPopUp and differ in the class they dismiss and in two flags.
 */
#include "app/navigation/SimplePopUps.h"

#include "app/navigation/screen/args/AccountArgs.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/remote_config/store/Links.h"

namespace tanvex::app::navigation {

namespace {

using common::coroutines::Task;

// The shared pointers are held by the coroutine's frame, which keeps the collaborators alive until
// the copy is done. The snackbar comes last, so a lookup that throws reports no success.
Task<void> copySupportAddress(std::shared_ptr<common::remote_config::ConfigStore> configStore,
                              std::shared_ptr<common::utils::AppUtils> appUtils,
                              std::shared_ptr<common::presentation::SnackBarManager> snackBar)
{
    // The configured address, else the built-in one: there is always one to copy.
    const QString email = co_await common::remote_config::emailSupportLink(std::move(configStore));
    appUtils->copyText(email);
    snackBar->showMessage(common::presentation::SnackBarInfo::success(textData(AppString::copied)));
}

Task<void> signInAfterRestore(std::weak_ptr<TanvexNavigator> weakNavigator,
                              std::shared_ptr<NavigationArgsProvider> mainArgsProvider,
                              common::account::AuthMethod method)
{
    // The strong reference ends with this block, so the navigator is not kept alive during the
    // wait below. The pop-up closes before that wait, not after it.
    if (auto navigator = weakNavigator.lock()) {
        navigator->dismissPopUpWithType<SuccessfulRestorationArgs>();
    }
    const ScreenConfig main = co_await mainArgsProvider->get();
    // Locked again because the navigator may have gone during the wait. Without it, or without a
    // main configuration, the stack stays as it was, though the pop-up is already closed.
    auto navigator = weakNavigator.lock();
    if (!navigator || !main) {
        co_return;
    }
    navigator->replaceStack({main, std::make_shared<const SignInArgs>(method)});
}

} // namespace

SimplePopUps::SimplePopUps(Collaborators collaborators) : m_c(std::move(collaborators))
{
}

QR SimplePopUps::qr(const QRArgs& args) const
{
    return QR(args.qr, dismissOf<QRArgs>(), m_c.appUtils);
}

Success SimplePopUps::success(std::shared_ptr<const SuccessArgs> args) const
{
    return Success(std::move(args), dismissOf<SuccessArgs>());
}

ReconnectReminder SimplePopUps::reconnectReminder() const
{
    return ReconnectReminder(dismissOf<ReconnectReminderArgs>());
}

Loading SimplePopUps::loading(const LoadingArgs& args) const
{
    // The model gets its text only; no dismiss callback is wired to it.
    return Loading(args.text);
}

AlwaysOnVPNBlockingVM SimplePopUps::alwaysOnVPNBlocking() const
{
    // On other platforms the callback does nothing, and on none does it close the pop-up itself.
    Callback onSettings([platform = m_c.platform, browser = m_c.browser] {
        if (platform == common::utils::Platform::Android) {
            browser->openSettings(AndroidVpnSettingsPage);
        }
    });
    return AlwaysOnVPNBlockingVM(std::move(onSettings), dismissOf<VPNAlwaysOnLockVPNArgs>());
}

CantGoToSupportVM SimplePopUps::cantGoToSupport() const
{
    return CantGoToSupportVM(dismissOf<CantGoToSupportArgs>());
}

PermissionDeniedPopUpVM SimplePopUps::permissionDenied() const
{
    return PermissionDeniedPopUpVM(dismissOf<PermissionDeniedArgs>());
}

SupportQuestionnaireOtherOptionWarningPopUpVM SimplePopUps::supportQuestionnaireOtherOptionWarning(
    std::shared_ptr<ui::support::SupportQuestionnaireVM> vm) const
{
    return SupportQuestionnaireOtherOptionWarningPopUpVM(std::move(vm));
}

SystemExtensionNotGrantedVM SimplePopUps::systemExtensionNotGranted() const
{
    // Asked when the pop-up is made: a helper that listens then is stopped or hung, not missing.
    const bool hangs = m_c.helperActivation && m_c.helperActivation->helperListens();
    return extensionPopUp(dismissOf<SystemExtensionNotGrantedArgs>(), hangs, false);
}

SystemExtensionNotGrantedVM SimplePopUps::helperStopped() const
{
    // The helper is not asked here: the hanging flag is fixed at false and the stopped flag at
    // true.
    return extensionPopUp(dismissOf<HelperStoppedArgs>(), false, true);
}

SystemExtensionNotGrantedVM SimplePopUps::extensionPopUp(Callback dismiss, bool helperHangs, bool helperStopped) const
{
    // The callback keeps its own copy of dismiss, so the original can still be moved into the
    // model below. With an activation, the pop-up is closed before the helper's start is launched.
    Callback onOpenSettings([browser = m_c.browser, activation = m_c.helperActivation, dismiss] {
        if (activation) {
            dismiss();
            activation->activate();
            return;
        }
        browser->openSettings(ExtensionSettingsPage);
        dismiss();
    });
    Callback onCopyEmail(
        [scope = m_c.scope, configStore = m_c.configStore, appUtils = m_c.appUtils, snackBar = m_c.snackBar] {
            // The captures are copied into each launch, so a second tap starts an independent
            // copy.
            scope.launch(copySupportAddress(configStore, appUtils, snackBar));
        });
    return SystemExtensionNotGrantedVM(std::move(onOpenSettings), std::move(onCopyEmail), std::move(dismiss),
                                       helperHangs, helperStopped);
}

RestorationSuccessfulVM SimplePopUps::restorationSuccessful(const SuccessfulRestorationArgs& args) const
{
    // Held weakly, so a stored callback does not keep the navigator alive.
    Callback onSignIn([scope = m_c.scope, navigator = std::weak_ptr<TanvexNavigator>(m_c.navigator),
                       mainArgsProvider = m_c.mainArgsProvider, method = args.method] {
        scope.launch(signInAfterRestore(navigator, mainArgsProvider, method));
    });
    return RestorationSuccessfulVM(args.method, dismissOf<SuccessfulRestorationArgs>(), std::move(onSignIn));
}

} // namespace tanvex::app::navigation
