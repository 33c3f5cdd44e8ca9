#pragma once

#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/ui/vpn/model/BannerState.h"
#include "app/ui/vpn/model/VPNUIState.h"
#include "common/core/remote_config/model/DomainModels.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/result/Error.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/LocaleManager.h"
#include "common/core/utils/PlatformPermissionManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/servers/repository/ServersRepository.h"
#include "common/features/vpn/connection/VPNManager.h"
#include "common/features/vpn/model/BannerConditionInputs.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tanvex::app::navigation {

// Builds the main connect screen's VPNArgs from the current server, the account, the VPN state
// and the remote banners at the moment the screen opens. Every way of opening the main screen
// goes through it. Holds no state; the parameter of get is not read.
class MainArgsProvider final : public NavigationArgsProvider {
public:
    struct Collaborators {
        std::shared_ptr<common::remote_config::ConfigStore> configStore;
        std::shared_ptr<common::servers::ServersRepository> serversRepository;
        std::shared_ptr<common::vpn::VPNManager> vpnManager;
        std::shared_ptr<common::utils::LocaleManager> localeManager;
        std::shared_ptr<common::account::AccountRepository> accountRepository;
        std::shared_ptr<common::utils::AppUtils> appUtils;
        std::shared_ptr<common::utils::PlatformPermissionManager> permissionManager;
    };

    explicit MainArgsProvider(Collaborators collaborators);

    using NavigationArgsProvider::get;
    // A new VPNArgs. Read failures (settings, language, permission) pass to the caller.
    common::coroutines::Task<ScreenConfig> get(common::presentation::AnyValue params) override;

    // The banner to show: the passing entry of the greatest priority (the earliest among equal
    // ones), for the current language; none when nothing passes, when the chosen entry's kind
    // gives no banner, or when its info payload cannot be shown (logged, without the payload).
    common::coroutines::Task<std::optional<VPNArgs::BannerArgs>> banner(
        QList<common::remote_config::BannerModel> banners, common::vpn::BannerConditionInputs inputs);

private:
    Collaborators m_c;
};

// The info banner of a remote banner entry for `locale`: its `data` read as an info-banner record,
// the text and button in the language, else in English. Fails when there is no data, when it is
// not such a record, or when the text or the button has neither the language nor English.
[[nodiscard]] common::Result<ui::vpn::BannerState::BannerInfo::Info> toInfoBanner(
    const QString& locale, const common::remote_config::BannerModel& banner);

// The promotion target: Affiliate with an account, none without.
[[nodiscard]] std::optional<ui::vpn::VPNUIState::PromoteConfig> promoteConfigFor(
    const common::account::AccountModelPtr& account);

// Whether the entry's condition holds for `inputs` (an entry without a condition always shows).
[[nodiscard]] bool conditionHolds(const common::remote_config::BannerModel& banner,
                                  const common::vpn::BannerConditionInputs& inputs);

} // namespace tanvex::app::navigation
