/*
 * Wires a real navigator to a screen stack, a pop-up slot and a modal slot under one resumed
 * lifecycle, so that tests can drive navigation and read the outcome back. The navigator and each
 * container share a navigation object, which links the two. The containers make their components
 * through factories that first note the configuration's text in `created`. The accessors read the
 * live containers on each call and keep no copy of their own.
 */
#include "app/navigation/testing/RouteHarness.h"

#include <QObject>

namespace tanvex::app::navigation::testing {

using namespace common::navigation;

RouteHarness::RouteHarness(std::vector<ScreenPtr> initial, ScreenFactory screens)
    : lifecycle(std::make_shared<common::component::LifecycleRegistry>()),
      root(std::make_shared<common::component::DefaultComponentContext>(lifecycle)),
      stackNavigation(std::make_shared<SimpleStackNavigation<ScreenVMArgs>>()),
      popUpNavigation(std::make_shared<SimpleSlotNavigation<PopUpVMArgs>>()),
      modalNavigation(std::make_shared<SimpleSlotNavigation<ModalVMArgs>>())
{
    lifecycle->onResume();
    // Getters are handed over instead of pointers because the stack and both slots are still null
    // here. They capture `this`, so the harness has to stay at one address and outlive any use of
    // the navigator.
    navigator = std::make_shared<TanvexNavigator>([this] { return stack.get(); }, [this] { return modalSlot.get(); },
                                                  [this] { return popUpSlot.get(); }, stackNavigation, modalNavigation,
                                                  popUpNavigation);
    const auto record = [this](const QString& text) {
        created.append(text);
        return std::make_shared<QObject>();
    };
    stack = std::make_unique<ChildStack<ScreenVMArgs>>(
        root, stackNavigation, screenStackKey(), std::move(initial),
        [record, screens = std::move(screens)](const ScreenPtr& c,
                                               std::shared_ptr<common::component::ComponentContext> context) {
            // Recorded before `screens` is asked, so `created` gains an entry even when that
            // factory supplies its own component and `made` is dropped.
            std::shared_ptr<QObject> made = record(c->toString());
            if (screens) {
                if (auto component = screens(c, std::move(context))) {
                    return component;
                }
            }
            return made;
        });
    popUpSlot =
        std::make_unique<ChildSlot<PopUpVMArgs>>(root, popUpNavigation, popUpSlotKey(),
                                                 [record](const PopUpPtr& c,
                                                          std::shared_ptr<common::component::ComponentContext>) {
                                                     return record(c->toString());
                                                 });
    modalSlot =
        std::make_unique<ChildSlot<ModalVMArgs>>(root, modalNavigation, modalSlotKey(),
                                                 [record](const std::shared_ptr<const ModalVMArgs>& c,
                                                          std::shared_ptr<common::component::ComponentContext>) {
                                                     return record(c->toString());
                                                 });
}

RouteHarness::~RouteHarness()
{
    // Children go in reverse order of creation while `created`, the navigator and the lifecycle
    // still exist. Left to member destruction, `created`, declared last, would go first.
    modalSlot.reset();
    popUpSlot.reset();
    stack.reset();
}

QStringList RouteHarness::screens() const
{
    QStringList out;
    for (const auto& config : configurations()) {
        out.append(config->toString());
    }
    return out;
}

std::vector<RouteHarness::ScreenPtr> RouteHarness::configurations() const
{
    return stack->current().configurations();
}

RouteHarness::PopUpPtr RouteHarness::popUp() const
{
    const auto& child = popUpSlot->current().child;
    return child ? child->configuration : nullptr;
}

QString RouteHarness::shownPopUp() const
{
    const auto shown = popUp();
    return shown ? shown->toString() : QStringLiteral("-");
}

} // namespace tanvex::app::navigation::testing
