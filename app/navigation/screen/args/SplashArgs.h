#pragma once

#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "app/ui/websites/model/WebsitesItem.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

namespace tanvex::app::navigation {

// The splash screen of the CN flavour: the first screen while "passed_cn_check" holds.
class CNSplashArgs final : public ObjectArgs<CNSplashArgs, SplashArgs> {
    TANVEX_OBJECT_ARGS(CNSplashArgs, SplashArgs)
};

// The splash screen of the WW flavour.
class WWSplashArgs final : public ObjectArgs<WWSplashArgs, SplashArgs> {
    TANVEX_OBJECT_ARGS(WWSplashArgs, SplashArgs)
};

// The root of the WW flavour (a placeholder in this program).
class WWRootArgs final : public ValueArgs<WWRootArgs, ScreenVMArgs> {
public:
    explicit WWRootArgs(QStringList initial) : initial(std::move(initial)) {}

    QStringList initial;

    TANVEX_RECORD_FIELDS(initial)

private:
    WWRootArgs() = default;
    friend struct common::json::JsonAccess;
};

// The website shortcuts screen with the rows it shows first.
class WebsitesArgs final : public ValueArgs<WebsitesArgs, ScreenVMArgs> {
public:
    explicit WebsitesArgs(QList<ui::websites::WebsitesItem> sites) : sites(std::move(sites)) {}

    QList<ui::websites::WebsitesItem> sites;

    TANVEX_RECORD_FIELDS(sites)

private:
    WebsitesArgs() = default;
    friend struct common::json::JsonAccess;
};

// The first screen of a launch: CNSplashArgs while the stored "passed_cn_check" holds, else
// WWSplashArgs. Nothing stored counts as the opposite of the identity's white logic.
[[nodiscard]] std::shared_ptr<const SplashArgs> initialSplash(std::optional<bool> passedCnCheck, bool hasWhiteLogic);

TANVEX_JSON_OBJECT(CNSplashArgs, TANVEX_SCREEN_ARGS_NAME(CNSplashArgs))
TANVEX_JSON_OBJECT(WWSplashArgs, TANVEX_SCREEN_ARGS_NAME(WWSplashArgs))
TANVEX_JSON_SERIAL_RECORD(WWRootArgs, TANVEX_SCREEN_ARGS_NAME(WWRootArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"), TANVEX_JSON_REQUIRED(initial, "initial"))
TANVEX_JSON_SERIAL_RECORD(WebsitesArgs, TANVEX_SCREEN_ARGS_NAME(WebsitesArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"), TANVEX_JSON_REQUIRED(sites, "sites"))

} // namespace tanvex::app::navigation
