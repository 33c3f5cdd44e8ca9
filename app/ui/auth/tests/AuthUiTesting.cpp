/*
 * Runs the real navigator over a real screen stack and two slots, so that auth tests can send
 * actions to view models and then read which screens and pop-ups result. The constructor wires the
 * navigator, the auth flow on top of it and the three containers, whose factories turn an entry's
 * args into the object behind it. View models and tests change the containers through the
 * navigator and the shared navigation objects. The reading methods look at the containers' current
 * state and change nothing.
 */
#include "app/ui/auth/tests/AuthUiTesting.h"

#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/navigation/screen/args/VPNArgs.h"
#include "app/ui/auth/devices_limit/DeviceSignOut.h"
#include "app/ui/vpn/viewmodels/VPNVM.h"

namespace tanvex::app::ui::auth::testing {

using namespace common::navigation;

std::shared_ptr<const navigation::ScreenVMArgs> mainScreen()
{
    return std::make_shared<const navigation::VPNArgs>(servers::ServerOptionItem::optimal(true));
}

AuthRouteHarness::AuthRouteHarness(std::vector<ScreenPtr> initial)
    : stackNavigation(std::make_shared<SimpleStackNavigation<navigation::ScreenVMArgs>>()),
      popUpNavigation(std::make_shared<SimpleSlotNavigation<navigation::PopUpVMArgs>>()),
      modalNavigation(std::make_shared<SimpleSlotNavigation<navigation::ModalVMArgs>>())
{
    rootLifecycle->onResume();
    root = std::make_shared<common::component::DefaultComponentContext>(rootLifecycle);
    // The containers do not exist yet, as they are built at the end of this constructor. The
    // navigator therefore gets callbacks that read the members at the time of each call, not
    // pointers taken now, which would stay null.
    tanvexNavigator = std::make_shared<navigation::TanvexNavigator>([this] { return stack.get(); },
                                                                    [this] { return modalSlot.get(); },
                                                                    [this] { return popUpSlot.get(); }, stackNavigation,
                                                                    modalNavigation, popUpNavigation);
    // The last callback holds its own share of the list, so a URL can be recorded whatever the
    // lifetime of this object.
    auto web = std::make_shared<common::utils::AppWebLauncher>(
        []() -> co::Task<std::optional<QString>> { co_return std::nullopt; },
        []() -> co::Task<QString> { co_return QStringLiteral("https://web.tanvex.test/login"); },
        [urls = openedUrls](const QString& url) { urls->append(url); });
    mainArgs->result = mainScreen();
    flow = std::make_shared<AuthFlowDependenciesImpl>(tanvexNavigator, supportNavigator, mainArgs, signUpArgs, web);
    // With no entries given, the main screen takes index 0, so the first screen a test pushes is
    // found with `at<T>(1)`.
    if (initial.empty()) {
        initial.push_back(mainScreen());
    }
    // `repository` is read each time the factory runs, not when it is made. A test that replaces
    // it must do so before pushing a screen; view models already created keep the one they were
    // given.
    const auto factory =
        [this](const ScreenPtr& config,
               std::shared_ptr<common::component::ComponentContext> context) -> std::shared_ptr<QObject> {
        if (const auto* signIn = dynamic_cast<const navigation::SignInArgs*>(config.get())) {
            return common::presentation::makeViewModel<common::auth::SignInVMImpl>(signIn->method, flow,
                                                                                   std::move(context), checker,
                                                                                   repository, loading, tracking,
                                                                                   configs, support, snackBar);
        }
        if (const auto* signUp = dynamic_cast<const navigation::SignUpArgs*>(config.get())) {
            return common::presentation::makeViewModel<common::auth::SignUpVMImpl>(
                common::auth::SignUpSetup{signUp->hasAccount, signUp->method}, flow, std::move(context), checker,
                repository, loading, tracking, configs, support, snackBar);
        }
        if (dynamic_cast<const navigation::VPNArgs*>(config.get())) {
            return common::presentation::makeViewModel<vpn::VPNVM::Preview>(std::move(context));
        }
        // A plain object makes `at<T>` return null for this entry when a test asks for a view
        // model type.
        return std::make_shared<QObject>();
    };
    stack = std::make_unique<ChildStack<navigation::ScreenVMArgs>>(root, stackNavigation, screenStackKey(),
                                                                   std::move(initial), factory);
    popUpSlot = std::make_unique<ChildSlot<navigation::PopUpVMArgs>>(
        root, popUpNavigation, popUpSlotKey(),
        [this](const std::shared_ptr<const navigation::PopUpVMArgs>& config,
               std::shared_ptr<common::component::ComponentContext> context) -> std::shared_ptr<QObject> {
            if (const auto* signOut = dynamic_cast<const navigation::DeviceSignOutArgs*>(config.get())) {
                return common::presentation::makeViewModel<DeviceSignOutVMImpl>(*signOut, tanvexNavigator,
                                                                                std::move(context), loading,
                                                                                repository);
            }
            return std::make_shared<QObject>();
        });
    modalSlot =
        std::make_unique<ChildSlot<navigation::ModalVMArgs>>(root, modalNavigation, modalSlotKey(),
                                                             [](const std::shared_ptr<const navigation::ModalVMArgs>&,
                                                                std::shared_ptr<common::component::ComponentContext>) {
                                                                 return std::make_shared<QObject>();
                                                             });
}

// The factories capture `this`, so the containers go first, while the members their children were
// made with still exist. Each reset also leaves its pointer null, which is what the navigator's
// callbacks return from then on.
AuthRouteHarness::~AuthRouteHarness()
{
    modalSlot.reset();
    popUpSlot.reset();
    stack.reset();
}

QStringList AuthRouteHarness::screens() const
{
    QStringList out;
    for (const auto& config : stack->current().configurations()) {
        // The main screen by its name only; every other entry by its text form.
        const bool main = dynamic_cast<const navigation::VPNArgs*>(config.get()) != nullptr;
        out.append(main ? QStringLiteral("VPNArgs") : config->toString());
    }
    return out;
}

std::shared_ptr<const navigation::PopUpVMArgs> AuthRouteHarness::popUp() const
{
    // An empty slot gives null, so tests can wait for a pop-up to open or close by comparing with
    // null.
    const auto& child = popUpSlot->current().child;
    return child ? child->configuration : nullptr;
}

QString AuthRouteHarness::shownPopUp() const
{
    const auto shown = popUp();
    return shown ? shown->toString() : QStringLiteral("-");
}

} // namespace tanvex::app::ui::auth::testing
