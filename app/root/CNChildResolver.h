#pragma once

#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/SimplePopUps.h"
#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/root/ChildResolver.h"
#include "app/ui/menu/viewmodels/MenuController.h"
#include "common/core/di/Module.h"
#include "common/core/di/Parameters.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppUtils.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace tanvex::app::root {

// The shipped flavour's child resolver. A screen's configuration picks one row of the screen
// table by its class and the registry makes that row's view model with the row's values, then
// the resolver's navigator, menu controller and remote-action navigator (appended to every
// request, used or not). A pop-up first gets a back callback on its own back handler (back
// closes it when it is outside-dismissable, and is used up otherwise), then its row: a view
// model from the registry, or a model built in place with callbacks that close it only while
// it is still shown. A modal sheet gets an empty model. The resolver keeps nothing and catches
// nothing: a failure leaves the caller's stack or slot as it was.
//
// Adding a row: one line in the table of CNChildResolver.cpp (see README.md).
class CNChildResolver final : public ChildResolver {
public:
    struct Collaborators {
        std::shared_ptr<navigation::TanvexNavigator> navigator;
        std::shared_ptr<navigation::NavigationArgsProvider> mainArgsProvider;
        std::shared_ptr<ui::menu::MenuController::Lazy> menuController;
        std::shared_ptr<navigation::RemoteActionNavigator> remoteActionNavigator;
        std::shared_ptr<common::presentation::ExternalBrowser> browser;
        std::shared_ptr<common::presentation::SnackBarManager> snackBarManager;
        std::shared_ptr<common::utils::AppUtils> appUtils;
        std::shared_ptr<common::remote_config::ConfigStore> configStore;
        std::shared_ptr<navigation::HelperActivation> helperActivation;
    };

    explicit CNChildResolver(Collaborators collaborators);

    [[nodiscard]] std::shared_ptr<QObject> resolveModal(
        const std::shared_ptr<const navigation::ModalVMArgs>& configuration,
        std::shared_ptr<common::component::ComponentContext> context) override;
    [[nodiscard]] std::shared_ptr<QObject> resolvePopUp(
        const std::shared_ptr<const navigation::PopUpVMArgs>& configuration,
        std::shared_ptr<common::component::ComponentContext> context) override;
    [[nodiscard]] std::shared_ptr<QObject> resolveScreen(
        const std::shared_ptr<const navigation::ScreenVMArgs>& configuration,
        std::shared_ptr<common::component::ComponentContext> context) override;

    // The registry's T for `params` followed by the three values every request carries.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> get(common::di::Parameters params) const
    {
        appendShared(params);
        return registryGet<T>(params);
    }

    // The view model of the highest screen whose view model is a VM; fails with std::logic_error
    // "No VM of type class <VM's qualified name> in stack" when none is.
    template <class VM>
    [[nodiscard]] std::shared_ptr<VM> topOfStack() const
    {
        const auto& items = m_c.navigator->stack().current().items;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (auto vm = std::dynamic_pointer_cast<VM>(it->instance)) {
                return vm;
            }
        }
        throw std::logic_error(("No VM of type class " + common::di::typeName(typeid(VM)) + " in stack").toStdString());
    }

    [[nodiscard]] const Collaborators& collaborators() const { return m_c; }
    [[nodiscard]] const navigation::SimplePopUps& simplePopUps() const { return m_simplePopUps; }

private:
    void appendShared(common::di::Parameters& params) const;
    template <class T>
    [[nodiscard]] static std::shared_ptr<T> registryGet(const common::di::Parameters& params);

    Collaborators m_c;
    navigation::SimplePopUps m_simplePopUps;
};

} // namespace tanvex::app::root

#include "common/core/app/App.h"
#include "common/core/di/Registry.h"

template <class T>
std::shared_ptr<T> tanvex::app::root::CNChildResolver::registryGet(const common::di::Parameters& params)
{
    return common::app::koin().get<T>(params);
}
