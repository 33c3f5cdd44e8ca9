#pragma once

#include "app/navigation/modal/ModalVMArgs.h"
#include "app/navigation/popup/PopUpVMArgs.h"
#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "common/presentation/component/ComponentContext.h"

#include <QObject>

#include <memory>

namespace tanvex::app::root {

// Turns the configurations of the root's three navigation places into the components of their
// children. Each result is the child's view model (a QObject), owned by the stack or slot entry
// and made over the child's own context; a failure is the caller's (the change does not happen).
class ChildResolver {
public:
    virtual ~ChildResolver() = default;

    // A modal sheet's view model (a ModalVM).
    [[nodiscard]] virtual std::shared_ptr<QObject> resolveModal(
        const std::shared_ptr<const navigation::ModalVMArgs>& configuration,
        std::shared_ptr<common::component::ComponentContext> context) = 0;
    // A pop-up's view model (a PopUpVM).
    [[nodiscard]] virtual std::shared_ptr<QObject> resolvePopUp(
        const std::shared_ptr<const navigation::PopUpVMArgs>& configuration,
        std::shared_ptr<common::component::ComponentContext> context) = 0;
    // A screen's view model (a ScreenVM).
    [[nodiscard]] virtual std::shared_ptr<QObject> resolveScreen(
        const std::shared_ptr<const navigation::ScreenVMArgs>& configuration,
        std::shared_ptr<common::component::ComponentContext> context) = 0;
};

} // namespace tanvex::app::root
