#pragma once

// Every pop-up configuration, and the serial family of PopUpVMArgs: a value is written as
// {"type": <serial name of its class>, <elements>}.

#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/navigation/popup/PopUpVMArgs.h"

namespace tanvex::app::navigation {

TANVEX_JSON_CLASS_FAMILY(PopUpVMArgs, TANVEX_POPUP_ARGS_NAME(PopUpVMArgs), AppSocialMediaArgs, CantGoToSupportArgs,
                         DeviceSignOutArgs, DevicesLimitReachedArgs, EmailSupportArgs, HasAccountArgs,
                         HelperStoppedArgs, InAppUpdateArgs, LoadingArgs, LogoutArgs, NoInternetArgs,
                         PermissionDeniedArgs, QRArgs, ReconnectReminderArgs, ShareInstructionsArgs, SuccessArgs,
                         SuccessfulRestorationArgs, SupportNewMessageArgs, SupportQuestionnaireOtherOptionWarningArgs,
                         SystemExtensionNotGrantedArgs, VPNAlwaysOnLockVPNArgs)

} // namespace tanvex::app::navigation
