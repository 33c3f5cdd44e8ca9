#pragma once

#include "app/navigation/screen/args/SettingsArgs.h"
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVM.h"
#include "common/core/utils/LocaleManager.h"
#include "common/presentation/component/BackHandler.h"

#include <memory>

namespace tanvex::app::ui::account {

// The language switcher at work. Its rows always show the language the app speaks: from its
// construction it follows the language manager's stream (whatever language the configuration
// named). A chosen row is stored through the manager, which publishes it, and then the list
// closes. While the list is open a back request closes it; otherwise back requests are left to
// the host.
class ChangeLanguageVMImpl final : public ChangeLanguageVM {
    Q_OBJECT

public:
    ChangeLanguageVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                         std::shared_ptr<const navigation::ChangeLanguageArgs> args,
                         std::shared_ptr<common::utils::LocaleManager> localeManager);

    void sendAction(ChangeLanguageAction action) override;

protected:
    void cleanUp() override;

private:
    void setExpanded(bool expanded);

    std::shared_ptr<common::utils::LocaleManager> m_localeManager;
    std::shared_ptr<common::component::BackCallback> m_backCallback;
};

} // namespace tanvex::app::ui::account
