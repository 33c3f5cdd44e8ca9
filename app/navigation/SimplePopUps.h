#pragma once

#include "app/navigation/HelperActivation.h"
#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/popup/PopUpRecords.h"
#include "app/navigation/screen/NavigationArgsProvider.h"
#include "common/core/app/App.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppUtils.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <memory>

namespace tanvex::app::navigation {

// Builds the models of the ten simple pop-ups for the root's child resolver, wired as the pop-up
// slot needs them:
// - every onDismiss closes the slot when it still shows a configuration of the class the model
//   was built for, and does nothing otherwise;
// - the work of onCopyEmail and onSignIn runs in `scope` (the application's), so it finishes
//   even when the pop-up is gone first.
// The navigator is held weakly: once it is gone, the functions do nothing.
class SimplePopUps {
public:
    // The settings page of the system extensions (on this platform the browser's settings scheme
    // refuses it, so it opens nothing; the pop-up still closes).
    static inline const QString ExtensionSettingsPage = QStringLiteral(
        "com.apple.ExtensionsPreferences?extensionPointIdentifier=com.apple.system_extension.network_extension."
        "extension-point");
    static inline const QString AndroidVpnSettingsPage = QStringLiteral("android.settings.ACTION_VPN_SETTINGS");

    struct Collaborators {
        std::shared_ptr<TanvexNavigator> navigator;
        std::shared_ptr<common::presentation::ExternalBrowser> browser;
        std::shared_ptr<common::remote_config::ConfigStore> configStore;
        std::shared_ptr<common::utils::AppUtils> appUtils;
        std::shared_ptr<common::presentation::SnackBarManager> snackBar;
        // Gives the main screen's configuration (MainArgsProvider).
        std::shared_ptr<NavigationArgsProvider> mainArgsProvider;
        common::utils::Platform platform = common::utils::Platform::MacOS;
        common::coroutines::CoroutineScope scope = common::app::applicationScope();
        // What enabling the extension means on this desktop (none: the settings page opens).
        std::shared_ptr<HelperActivation> helperActivation;
    };

    explicit SimplePopUps(Collaborators collaborators);

    [[nodiscard]] QR qr(const QRArgs& args) const;
    [[nodiscard]] Success success(std::shared_ptr<const SuccessArgs> args) const;
    [[nodiscard]] ReconnectReminder reconnectReminder() const;
    [[nodiscard]] Loading loading(const LoadingArgs& args) const;
    // onSettings opens the system's VPN settings on Android only.
    [[nodiscard]] AlwaysOnVPNBlockingVM alwaysOnVPNBlocking() const;
    [[nodiscard]] CantGoToSupportVM cantGoToSupport() const;
    [[nodiscard]] PermissionDeniedPopUpVM permissionDenied() const;
    [[nodiscard]] SupportQuestionnaireOtherOptionWarningPopUpVM supportQuestionnaireOtherOptionWarning(
        std::shared_ptr<ui::support::SupportQuestionnaireVM> vm) const;
    // onOpenSettings opens the extensions' settings page, then closes the pop-up; on this desktop
    // it closes the pop-up and starts the tunnel helper (HelperActivation). onCopyEmail
    // copies the support address of the remote configuration (the built-in one when it gives
    // none) and says so in a snackbar. The pop-up stays. Its texts are those of a helper that runs
    // but does not answer when one listens as the pop-up is made.
    [[nodiscard]] SystemExtensionNotGrantedVM systemExtensionNotGranted() const;
    // The same pop-up and actions, in the words of a tunnel that ended because the helper stopped
    // (HelperStoppedArgs, which its actions close).
    [[nodiscard]] SystemExtensionNotGrantedVM helperStopped() const;
    // onSignIn closes the pop-up and makes the screen stack [main screen, sign-in for `method`].
    [[nodiscard]] RestorationSuccessfulVM restorationSuccessful(const SuccessfulRestorationArgs& args) const;

private:
    // Closes the slot while it shows a T.
    template <class T>
    [[nodiscard]] Callback dismissOf() const
    {
        return Callback([navigator = std::weak_ptr<TanvexNavigator>(m_c.navigator)] {
            if (auto n = navigator.lock()) {
                n->dismissPopUpWithType<T>();
            }
        });
    }

    [[nodiscard]] SystemExtensionNotGrantedVM extensionPopUp(Callback dismiss, bool helperHangs,
                                                             bool helperStopped) const;

    Collaborators m_c;
};

} // namespace tanvex::app::navigation
