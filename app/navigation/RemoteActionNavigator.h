#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/NavigationArgsProvider.h"
#include "common/core/coroutines/Task.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/presentation/platform/ExternalBrowser.h"

#include <QString>

#include <memory>

namespace tanvex::app::navigation {

// Turns a remote action text (a banner button, a menu entry, a deferred start-up destination)
// into what it stands for. The text is compared exactly; the first rule that applies decides:
//
//   "connect"            asks for the system-extension permission, then connects; refused, shows
//                        SystemExtensionNotGrantedArgs
//   "account"            the main screen (MainArgsProvider)
//   "sign_in"            SignInArgs with the defaults
//   "sign_up"            what SignUpArgsProvider gives
//   "share"              ShareArgs of the stored account ("" and no affiliate offer without one)
//   "support", "support..." but not "support(..."   opens support
//   "support(a, b)"      files a ticket with the extra tags a, b and an empty one (pieces of the
//                        text between the parentheses, split at "," and trimmed); the whole text
//                        must be "support(" + at least one character other than ")" + ")"
//   "web(address)"       opens the address as given; the same shape as the ticket rule
//   anything else        nothing
//
// Failures of the collaborators pass to the caller and nothing is pushed.
class RemoteActionNavigator {
public:
    struct Collaborators {
        std::shared_ptr<common::presentation::ExternalBrowser> browser;
        std::shared_ptr<common::account::AccountRepository> accountRepository;
        std::shared_ptr<common::support::SupportNavigator> supportNavigator;
        std::shared_ptr<TanvexNavigator> navigator;
        std::shared_ptr<NavigationArgsProvider> mainArgsProvider;
        std::shared_ptr<NavigationArgsProvider> signUpArgsProvider;
        std::shared_ptr<common::vpn::VPNManager> vpnManager;
        std::shared_ptr<common::utils::PlatformPermissionManager> permissionManager;
    };

    explicit RemoteActionNavigator(Collaborators collaborators);

    // Runs the action's effect and gives its screen configuration, if it has one.
    common::coroutines::Task<ScreenConfig> resolveArgs(QString action);
    // resolveArgs, then opens the configuration: nothing changes when it is already on top;
    // otherwise an equal entry lower down leaves and the configuration is appended.
    common::coroutines::Task<void> navigate(QString action);

private:
    Collaborators m_c;
};

} // namespace tanvex::app::navigation
