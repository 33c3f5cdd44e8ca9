#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/args/AccountArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/ui/auth/AuthFlowDependenciesImpl.h"
#include "common/presentation/auth/testing/AuthVMTesting.h"
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"
#include "common/presentation/auth/viewmodels/SignUpVMImpl.h"
#include "common/presentation/navigation/NavigationKeys.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace tanvex::app::ui::auth::testing {

namespace co = common::coroutines;

// The app's navigator over real stacks. Sign-in and sign-up entries get real view models (over
// the bed's collaborators, `repository`, and AuthFlowDependenciesImpl on this navigator), the main
// screen the connect screen's preview view model and the device sign-out pop-up its own; every
// other entry and pop-up is a plain object. The web sign-in page and support are recorded.
class AuthRouteHarness : public common::auth::testing::AuthTestBed {
public:
    using ScreenPtr = std::shared_ptr<const navigation::ScreenVMArgs>;

    explicit AuthRouteHarness(std::vector<ScreenPtr> initial = {});
    ~AuthRouteHarness();

    // The stack's entries, bottom first: "VPNArgs" for the main screen, the text form of others.
    [[nodiscard]] QStringList screens() const;
    [[nodiscard]] QString shownPopUp() const;
    [[nodiscard]] std::shared_ptr<const navigation::PopUpVMArgs> popUp() const;
    // The view model of stack entry `index`.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> at(std::size_t index) const
    {
        return std::dynamic_pointer_cast<T>(stack->current().items.at(index).instance);
    }

    // The pop-up's view model, or null.
    template <class T>
    [[nodiscard]] std::shared_ptr<T> popUpVM() const
    {
        const auto& child = popUpSlot->current().child;
        return child ? std::dynamic_pointer_cast<T>(child->instance) : nullptr;
    }

    // The repository the view models are made with (the bed's fake unless a test sets another).
    std::shared_ptr<common::account::AccountRepository> repository = account;
    std::shared_ptr<common::component::LifecycleRegistry> rootLifecycle =
        std::make_shared<common::component::LifecycleRegistry>();
    std::shared_ptr<common::component::ComponentContext> root;
    std::shared_ptr<common::navigation::SimpleStackNavigation<navigation::ScreenVMArgs>> stackNavigation;
    std::shared_ptr<common::navigation::SimpleSlotNavigation<navigation::PopUpVMArgs>> popUpNavigation;
    std::shared_ptr<common::navigation::SimpleSlotNavigation<navigation::ModalVMArgs>> modalNavigation;
    std::shared_ptr<navigation::TanvexNavigator> tanvexNavigator;
    std::shared_ptr<navigation::testing::FakeArgsProvider> mainArgs =
        std::make_shared<navigation::testing::FakeArgsProvider>();
    std::shared_ptr<navigation::testing::FakeArgsProvider> signUpArgs =
        std::make_shared<navigation::testing::FakeArgsProvider>();
    std::shared_ptr<QStringList> openedUrls = std::make_shared<QStringList>();
    std::shared_ptr<navigation::testing::FakeSupportNavigator> supportNavigator =
        std::make_shared<navigation::testing::FakeSupportNavigator>();
    std::shared_ptr<AuthFlowDependenciesImpl> flow;
    std::unique_ptr<common::navigation::ChildStack<navigation::ScreenVMArgs>> stack;
    std::unique_ptr<common::navigation::ChildSlot<navigation::PopUpVMArgs>> popUpSlot;
    std::unique_ptr<common::navigation::ChildSlot<navigation::ModalVMArgs>> modalSlot;
};

// The main connect screen, on the optimal server.
[[nodiscard]] std::shared_ptr<const navigation::ScreenVMArgs> mainScreen();

} // namespace tanvex::app::ui::auth::testing
