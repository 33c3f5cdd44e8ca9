#pragma once

// Every screen configuration, and the serial families of ScreenVMArgs and of its two
// serializable groups: a value is written as {"type": <serial name of its class>, <elements>}.
//
//   QByteArray text = json::toJson<std::shared_ptr<const ScreenVMArgs>>(config);
//   auto back = json::fromJson<std::shared_ptr<const ScreenVMArgs>>(text);   // Result<...>

#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/screen/args/MenuArgs.h"
#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "app/navigation/screen/args/ServerArgs.h"
#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "app/navigation/screen/args/VPNArgs.h"

namespace tanvex::app::navigation {

TANVEX_JSON_CLASS_FAMILY(ScreenVMArgs, TANVEX_SCREEN_ARGS_NAME(ScreenVMArgs), AccountArgs, ChangeEmailArgs,
                         ChangeLanguageArgs, ChangePasswordArgs, ChangePhoneArgs, CountryServersArgs, DevicesArgs,
                         PersonalServersArgs, RestoreArgs, RestoreCodeArgs, RestorePhoneNewPasswordArgs, FaqArgs,
                         OtherPlatformsArgs, ShareArgs, ServerCountriesArgs, SettingsArgs, SignInArgs, SignUpArgs,
                         CNSplashArgs, WWSplashArgs, SupportQuestionnaireArgs, VPNArgs, WWRootArgs, WebsitesArgs)
TANVEX_JSON_CLASS_FAMILY(RootMenuArgs, TANVEX_SCREEN_ARGS_NAME(RootMenuArgs), FaqArgs, OtherPlatformsArgs, ShareArgs)
TANVEX_JSON_CLASS_FAMILY(RootScreenArgs, TANVEX_SCREEN_ARGS_NAME(RootScreenArgs))

} // namespace tanvex::app::navigation
