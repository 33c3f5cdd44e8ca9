#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/navigation/NavigationKeys.h"

#include <QObject>
#include <QStringList>

#include <functional>

#include <memory>
#include <vector>

namespace tanvex::app::navigation::testing {

// A TanvexNavigator over real stacks in a fresh root context whose components are plain objects
// (or, for screens, what `screens` makes, when it makes something); it records the text form of
// every configuration a component was made for.
class RouteHarness {
public:
    using ScreenPtr = std::shared_ptr<const ScreenVMArgs>;
    using PopUpPtr = std::shared_ptr<const PopUpVMArgs>;
    // The component of a screen in its context; null for a plain object.
    using ScreenFactory =
        std::function<std::shared_ptr<QObject>(const ScreenPtr&, std::shared_ptr<common::component::ComponentContext>)>;

    explicit RouteHarness(std::vector<ScreenPtr> initial, ScreenFactory screens = {});
    ~RouteHarness();
    RouteHarness(const RouteHarness&) = delete;
    RouteHarness& operator=(const RouteHarness&) = delete;

    // The text forms of the stack's entries, bottom first.
    [[nodiscard]] QStringList screens() const;
    [[nodiscard]] std::vector<ScreenPtr> configurations() const;
    // The pop-up slot's configuration, or null.
    [[nodiscard]] PopUpPtr popUp() const;
    // Its text form, or "-".
    [[nodiscard]] QString shownPopUp() const;

    std::shared_ptr<common::component::LifecycleRegistry> lifecycle;
    std::shared_ptr<common::component::ComponentContext> root;
    std::shared_ptr<common::navigation::SimpleStackNavigation<ScreenVMArgs>> stackNavigation;
    std::shared_ptr<common::navigation::SimpleSlotNavigation<PopUpVMArgs>> popUpNavigation;
    std::shared_ptr<common::navigation::SimpleSlotNavigation<ModalVMArgs>> modalNavigation;
    std::shared_ptr<TanvexNavigator> navigator;
    std::unique_ptr<common::navigation::ChildStack<ScreenVMArgs>> stack;
    std::unique_ptr<common::navigation::ChildSlot<PopUpVMArgs>> popUpSlot;
    std::unique_ptr<common::navigation::ChildSlot<ModalVMArgs>> modalSlot;
    QStringList created;
};

} // namespace tanvex::app::navigation::testing
