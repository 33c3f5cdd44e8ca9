// The child resolver and the child UI provider over the app's registry: which view model a
// configuration gets with which parameters, what back does on a pop-up, which UI draws a view
// model; and the side menu's drawer.
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/navigation/testing/NavigationFakes.h"
#include "app/navigation/testing/RouteHarness.h"
#include "app/root/CNChildResolver.h"
#include "app/root/CNChildUIProvider.h"
#include "app/root/CNRootVM.h"
#include "app/root/DrawerState.h"
#include "app/root/InPlacePopUp.h"
#include "app/ui/main/pop_ups/update/UpdateVM.h"
#include "app/ui/splash/SplashVM.h"
#include "app/ui/vpn/viewmodels/VPNVM.h"
#include "app/widgets/NoInternetVM.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/AppWebLauncher.h"
#include "common/core/utils/AuthFormsChecker.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/support/navigator/SupportNavigator.h"
#include "common/presentation/auth/device_limit/DevicesLimitReached.h"
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <gtest/gtest.h>

// In the global namespace beside QString, where gtest's lookup by argument finds it; failed
// comparisons then show the text.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace tanvex::app::questionnaire_standin {
// What a screen the resolver looks for on the stack looks like.
class QuestionnaireVM : public QObject {};
} // namespace tanvex::app::questionnaire_standin

namespace tanvex::app::root {
namespace {

using common::coroutines::ScopedVirtualClock;
using common::di::Parameters;
using namespace navigation;

// What the splash, sign-in and device-limit definitions were asked with.
struct Seen {
    // Copies of the parameter lists in the order of asking, so a test can look at them after the
    // view model has been made.
    std::vector<Parameters> requests;
    std::vector<Parameters> signIns;
    std::vector<Parameters> devicesLimits;
};

class ChildResolverTest : public ::testing::Test {
protected:
    ChildResolverTest()
    {
        // The definitions given to `attach` hold the record by shared pointer, so it stays valid
        // for as long as the registry keeps them, whatever happens to the fixture.
        bed = std::make_unique<testbed::RegistryTestbed>(testbed::RegistryTestbed::Options{
            .attach =
                [this](common::di::Module& m) {
                    // The splash definition, recording its requests (its set-up never ends here).
                    m.factory<ui::splash::SplashVM>([seen = seen](common::di::Registry& r, const Parameters& p) {
                        // Recorded before the view model is made, so a request counts even if
                        // making it fails.
                        seen->requests.push_back(p);
                        // The parameters are looked up by type and not by position; a type that
                        // was not handed over gives null.
                        return common::presentation::makeViewModel<ui::splash::SplashVM>(
                            p.find<SplashArgs>(), p.find<common::component::ComponentContext>(),
                            r.get<common::presentation::InitialSetup>(), p.find<TanvexNavigator>(),
                            p.find<RemoteActionNavigator>(), r.get<MainArgsProvider>());
                    });
                    // The app's sign-in and device-limit definitions, recording their requests.
                    m.factory<common::auth::SignInVMImpl>([seen = seen](common::di::Registry& r, const Parameters& p) {
                        seen->signIns.push_back(p);
                        // The login kind is dereferenced at once, so a sign-in request has to
                        // carry one; the other parameter is passed on as it is found.
                        return common::presentation::makeViewModel<common::auth::SignInVMImpl>(
                            *p.find<common::account::AuthMethod>(), r.get<common::auth::AuthFlowDependencies>(),
                            p.find<common::component::ComponentContext>(), r.get<common::utils::AuthFormsChecker>(),
                            r.get<common::account::AccountRepository>(),
                            r.get<common::utils::LoadingIndicationManager>(),
                            r.get<common::tracking::UserActionAnalytics>(), r.get<common::remote_config::ConfigStore>(),
                            r.get<common::support::SupportNavigator>(), r.get<common::presentation::SnackBarManager>());
                    });
                    // Defined as the implementation and bound to the interface as well, so a
                    // request for the interface also reaches this recording definition.
                    m.factory<common::auth::DevicesLimitReachedVMImpl>([seen = seen](common::di::Registry& r,
                                                                                     const Parameters& p) {
                         seen->devicesLimits.push_back(p);
                         return common::presentation::makeViewModel<common::auth::DevicesLimitReachedVMImpl>(
                             p.find<common::component::ComponentContext>(), r.get<common::utils::AppWebLauncher>(),
                             r.get<common::auth::AuthFlowDependencies>());
                     }).bind<common::auth::DevicesLimitReachedVM>();
                },
            .offline = true});
        // Making the root already opens its first screen, a splash, so `requests` is not empty
        // when a test begins.
        vm = bed->get<CNRootVM>({}, Parameters::of<common::component::ComponentContext>(context));
        common::coroutines::settle(*clock);
    }
    ~ChildResolverTest() override
    {
        // First the root is let go, then the lifecycle ends, then the coroutines left over finish
        // while the registry and the clock are still alive.
        vm.reset();
        lifecycle->onDestroy();
        common::coroutines::settle(*clock);
    }

    // A context for one resolved child, under the root's context but with its own running
    // lifecycle. Each child in a test gets a key of its own, so no two of them share a place under
    // the parent.
    std::shared_ptr<common::component::ComponentContext> child(const QString& key)
    {
        auto own = std::make_shared<common::component::LifecycleRegistry>(common::component::Lifecycle::State::Resumed);
        // Kept by the fixture, so the lifecycle lasts until the end of the test.
        children.push_back(own);
        return common::component::childContext(*context, key, own);
    }
    [[nodiscard]] ScreenConfig main() const
    {
        return common::coroutines::runTest(*clock, bed->get<MainArgsProvider>()->get());
    }

    // Declared before everything that waits on time, so it is built first and destroyed last.
    ScopedVirtualClock clock;
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    std::unique_ptr<testbed::RegistryTestbed> bed;
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle =
        std::make_shared<common::component::LifecycleRegistry>(common::component::Lifecycle::State::Resumed);
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle);
    std::vector<std::shared_ptr<common::component::LifecycleRegistry>> children;
    std::shared_ptr<CNRootVM> vm;
};

TEST_F(ChildResolverTest, BothSplashesGetANewSplashViewModelWithTheirConfigurationAndTheSharedThree)
{
    const auto resolver = vm->childResolver();
    // Drops the request of the root's own first screen, so the two made below are the only ones
    // counted.
    seen->requests.clear();
    const auto cnContext = child(QStringLiteral("a"));
    const auto cn = resolver->resolveScreen(CNSplashArgs::instance(), cnContext);
    const auto ww = resolver->resolveScreen(WWSplashArgs::instance(), child(QStringLiteral("b")));
    // Both configurations lead to the same type of view model; what tells them apart is the
    // configuration each one is handed.
    ASSERT_TRUE(dynamic_cast<ui::splash::SplashVM*>(cn.get()) && dynamic_cast<ui::splash::SplashVM*>(ww.get()));
    EXPECT_NE(cn, ww);
    ASSERT_EQ(seen->requests.size(), 2u);
    const Parameters& first = seen->requests[0];
    EXPECT_EQ(first.find<common::component::ComponentContext>(), cnContext);
    // Plain pointers are compared because the two sides have different static types. They must be
    // the same object: the resolver passes on the configuration it was given.
    EXPECT_EQ(first.find<SplashArgs>().get(), CNSplashArgs::instance().get());
    EXPECT_EQ(seen->requests[1].find<SplashArgs>().get(), WWSplashArgs::instance().get());
    // The three appended values are the resolver's own, the same on every request.
    EXPECT_EQ(first.size(), 5u);
    // Five values per request: the context, the configuration, and the three shared ones checked
    // here.
    for (const auto& p : seen->requests) {
        EXPECT_EQ(p.find<TanvexNavigator>(), vm->navigator());
        EXPECT_EQ(p.find<ui::menu::MenuController::Lazy>(), resolver->collaborators().menuController);
        EXPECT_EQ(p.find<RemoteActionNavigator>(), resolver->collaborators().remoteActionNavigator);
    }
}

TEST_F(ChildResolverTest, SignInGetsItsLoginKindAloneAndTheDeviceLimitItsLinkAlone)
{
    const auto resolver = vm->childResolver();
    const auto signInContext = child(QStringLiteral("signIn"));
    // Arguments made without a login kind stand for Phone, which the check of the kind below
    // relies on.
    const auto signIn = resolver->resolveScreen(std::make_shared<const SignInArgs>(), signInContext);
    EXPECT_TRUE(dynamic_cast<common::auth::SignInVMImpl*>(signIn.get()));
    ASSERT_EQ(seen->signIns.size(), 1u);
    const Parameters& p = seen->signIns[0];
    // [context, Phone, navigator, menu controller, remote-action navigator]: not the configuration.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p.find<common::component::ComponentContext>(), signInContext);
    ASSERT_TRUE(p.find<common::account::AuthMethod>());
    EXPECT_EQ(*p.find<common::account::AuthMethod>(), common::account::AuthMethod::Phone);
    // The resolver unpacks the configuration: the login kind goes in its place, and the arguments
    // themselves are not handed over.
    EXPECT_EQ(p.find<SignInArgs>(), nullptr);
    EXPECT_EQ(p.find<TanvexNavigator>(), vm->navigator());
    EXPECT_EQ(p.find<ui::menu::MenuController::Lazy>(), resolver->collaborators().menuController);
    EXPECT_EQ(p.find<RemoteActionNavigator>(), resolver->collaborators().remoteActionNavigator);

    // The arguments carry a link, a list of devices and a token, but only the link may reach the
    // view model's parameters.
    const auto limit =
        resolver
            ->resolvePopUp(std::make_shared<const DevicesLimitReachedArgs>(QStringLiteral("https://sign.in/web"),
                                                                           QList<ui::account::DevicesState::Device>{},
                                                                           QStringLiteral("secret-token")),
                           child(QStringLiteral("limit")));
    EXPECT_TRUE(dynamic_cast<common::auth::DevicesLimitReachedVM*>(limit.get()));
    ASSERT_EQ(seen->devicesLimits.size(), 1u);
    const Parameters& l = seen->devicesLimits[0];
    // Again five: the context, the link and the three shared values, which leaves no room for the
    // list or the token.
    ASSERT_EQ(l.size(), 5u);
    ASSERT_TRUE(l.find<QString>());
    EXPECT_EQ(*l.find<QString>(), QStringLiteral("https://sign.in/web"));
    EXPECT_EQ(l.find<DevicesLimitReachedArgs>(), nullptr);
}

TEST_F(ChildResolverTest, SigningInAfterARestorationLeavesExactlyTheMainScreenAndTheSignInForm)
{
    // Taken before the navigation, to be compared with the entry at the bottom of the stack at the
    // end.
    const ScreenConfig mainScreen = main();
    // The stack grows to three: the splash the root began with, the restoration form and its code
    // screen. Signing in must replace all of them with two.
    vm->navigator()->push(std::make_shared<const RestoreArgs>(common::account::AuthMethod::Email));
    vm->navigator()->push(RestoreCodeArgs::instance());
    common::coroutines::settle(*clock);
    vm->navigator()->showPopUp(std::make_shared<const SuccessfulRestorationArgs>(common::account::AuthMethod::Email));
    // Read without settling first: showPopUp fills the slot before it returns.
    auto* popUp = qobject_cast<InPlacePopUp*>(vm->popUp().current().child->instance.get());
    ASSERT_TRUE(popUp);
    // The holder gives out the record of the pop-up it was built for, and calling its action is
    // what a press of the button does.
    popUp->as<RestorationSuccessfulVM>()->onSignIn();
    common::coroutines::settle(*clock);
    EXPECT_FALSE(vm->popUp().current().child.has_value());
    const auto configurations = vm->stack().current().configurations();
    ASSERT_EQ(configurations.size(), 2u);
    // Compared by content, since an equal main screen may be another object.
    EXPECT_TRUE(configurations[0]->equals(*mainScreen));
    const auto* signIn = dynamic_cast<const SignInArgs*>(configurations[1].get());
    ASSERT_NE(signIn, nullptr);
    // The login kind of the restoration goes on into the form; the default would be Phone, so
    // Email shows that it was carried over.
    EXPECT_EQ(signIn->method, common::account::AuthMethod::Email);
    // The entry on top also has a live view model of the sign-in form, not only the right
    // configuration.
    EXPECT_TRUE(dynamic_cast<common::auth::SignInVMImpl*>(vm->stack().current().active().instance.get()));
}

TEST_F(ChildResolverTest, EqualMainScreensGetTwoViewModelsAndTheOtherFlavoursRootIsOneObject)
{
    const auto resolver = vm->childResolver();
    const auto a = resolver->resolveScreen(main(), child(QStringLiteral("a")));
    const auto b = resolver->resolveScreen(main(), child(QStringLiteral("b")));
    EXPECT_TRUE(dynamic_cast<ui::vpn::VPNVM*>(a.get()));
    // The resolver makes a view model for each request and does not look one up by configuration;
    // keeping instances is the business of the stack.
    EXPECT_NE(a, b);
    const auto w1 =
        resolver->resolveScreen(std::make_shared<const WWRootArgs>(QStringList{}), child(QStringLiteral("c")));
    const auto w2 =
        resolver->resolveScreen(std::make_shared<const WWRootArgs>(QStringList{QStringLiteral("x")}), child("d"));
    // The two configurations differ (an empty list and one with "x"), and still the same shared
    // object comes back.
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(w1, WWRootVM::Default::instance());
}

TEST_F(ChildResolverTest, BackClosesAnOutsideDismissablePopUpAndIsUsedUpByAnyOther)
{
    // During its first half second the root takes back itself. Without this wait the pop-up below
    // would stay for that reason, and the test would prove nothing about the pop-up.
    common::coroutines::settle(*clock);
    clock->advanceBy(500); // the root's back guard lets go
    common::coroutines::settle(*clock);
    vm->navigator()->showPopUp(NoInternetArgs::instance());
    ASSERT_TRUE(vm->popUp().current().child.has_value());
    EXPECT_TRUE(dynamic_cast<NoInternetVM*>(vm->popUp().current().child->instance.get()));
    // True means that back was used up: the pop-up stays open, and the screen beneath it does not
    // get the event either.
    EXPECT_TRUE(vm->backHandler()->back());
    EXPECT_TRUE(vm->popUp().current().child.has_value()); // it stays

    vm->closePopUp();
    vm->navigator()->showPopUp(std::make_shared<const SuccessArgs>(common::text::TextString{QStringLiteral("Done")}));
    EXPECT_TRUE(dynamic_cast<InPlacePopUp*>(vm->popUp().current().child->instance.get()));
    // The result is true here as well, so only the state of the slot tells a closed pop-up from
    // one that swallowed back.
    EXPECT_TRUE(vm->backHandler()->back());
    EXPECT_FALSE(vm->popUp().current().child.has_value());
}

TEST_F(ChildResolverTest, ALateDismissOfAReplacedPopUpLeavesTheNewerOne)
{
    vm->navigator()->showPopUp(std::make_shared<const SuccessArgs>(common::text::TextString{QStringLiteral("Done")}));
    auto* success = qobject_cast<InPlacePopUp*>(vm->popUp().current().child->instance.get());
    ASSERT_TRUE(success);
    // Taken while the pop-up is open; it keeps the dismiss action usable after the pop-up has been
    // replaced.
    const auto record = success->as<Success>();
    ASSERT_TRUE(record.has_value());
    vm->navigator()->showPopUp(ReconnectReminderArgs::instance());
    auto late = *record;
    // The dismiss belongs to the first pop-up and may close only that one. If it closed whatever
    // the slot holds, the reminder would vanish on a late event.
    late.onDismiss();
    ASSERT_TRUE(vm->popUp().current().child.has_value());
    EXPECT_TRUE(dynamic_cast<const ReconnectReminderArgs*>(vm->popUp().current().child->configuration.get()));
}

TEST_F(ChildResolverTest, TheAlwaysOnPopUpsSettingsDoNothingOnTheDesktop)
{
    vm->navigator()->showPopUp(VPNAlwaysOnLockVPNArgs::instance());
    auto* popUp = qobject_cast<InPlacePopUp*>(vm->popUp().current().child->instance.get());
    ASSERT_TRUE(popUp);
    // The action must neither close the pop-up nor open an address: the slot stays filled and the
    // opener's list stays empty.
    popUp->as<AlwaysOnVPNBlockingVM>()->onSettings();
    EXPECT_TRUE(vm->popUp().current().child.has_value());
    EXPECT_TRUE(bed->edge().opener->opened.isEmpty());
}

TEST_F(ChildResolverTest, AStackWithoutTheLookedForScreenFailsWithItsName)
{
    // A stack with a splash as its only entry, so the search finds no screen of the wanted type.
    testing::RouteHarness routes{{CNSplashArgs::instance()}};
    // Only the navigator is given; looking through the stack needs none of the other
    // collaborators, so they can be null.
    CNChildResolver resolver({routes.navigator, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    try {
        (void)resolver.topOfStack<questionnaire_standin::QuestionnaireVM>();
        // Reached only if nothing was thrown. It records a failure and leaves the test without
        // throwing, so the handler below does not see it.
        FAIL() << "a missing screen must fail";
    } catch (const std::logic_error& e) {
        // The whole text is compared, including the word "class" and the namespaces, so renaming
        // or moving the type changes what is expected here.
        EXPECT_STREQ(e.what(), "No VM of type class tanvex::app::questionnaire_standin::QuestionnaireVM in stack");
    }
}

TEST_F(ChildResolverTest, EveryModalGetsANewEmptyModel)
{
    const auto resolver = vm->childResolver();
    // A null configuration is enough, and two requests with the same null still give two separate
    // models.
    const auto a = resolver->resolveModal(nullptr, child(QStringLiteral("m1")));
    const auto b = resolver->resolveModal(nullptr, child(QStringLiteral("m2")));
    EXPECT_TRUE(dynamic_cast<ModalVM*>(a.get()));
    EXPECT_NE(a, b);
}

// --- the child UI provider ---

TEST_F(ChildResolverTest, TheUIOfEachChildIsChosenByItsViewModel)
{
    // The root UI of the other flavour is handed in from outside; the provider chooses all the
    // other contents by the view model's type.
    CNChildUIProvider provider(WWRootUIProvider::Default::instance());
    const auto splash = vm->childResolver()->resolveScreen(CNSplashArgs::instance(), child(QStringLiteral("s1")));
    const auto wwSplash = vm->childResolver()->resolveScreen(WWSplashArgs::instance(), child(QStringLiteral("s2")));
    // Lives on the test's own stack and is passed as a plain pointer, so it has to outlive the
    // contents made from it.
    ui::vpn::VPNVM::Preview vpn;
    // This one and the next have the same type and differ only in the update method, so the
    // provider has to look at the method as well to choose between the two pop-ups.
    const auto force = common::presentation::makeViewModel<UpdateVMPreview>(common::component::contextStub(),
                                                                            std::make_shared<const InAppUpdateArgs>(
                                                                                InAppUpdateArgs::Method::Force));
    const auto regular = common::presentation::makeViewModel<UpdateVMPreview>(common::component::contextStub(),
                                                                              std::make_shared<const InAppUpdateArgs>(
                                                                                  InAppUpdateArgs::Method::Regular));
    const auto success =
        InPlacePopUp::of(Success(std::make_shared<const SuccessArgs>(common::text::TextString{QStringLiteral("Done")}),
                                 common::presentation::Callback([] {})));
    // A loading held in a pop-up is known to the provider but gets no drawing of its own, the same
    // result as for an unknown type.
    const auto loading = InPlacePopUp::of(Loading(common::text::TextString{QStringLiteral("Wait")}));
    // A bare QObject plays a view model of a type the provider does not know.
    QObject other;

    // One row for each kind of child. `source` is the end of the expected address, and an empty
    // one means that nothing is drawn.
    struct Case {
        const char* name;
        ChildContent content;
        QString source;
        bool withVm;
    };
    // The contents are made here, while the rows are built; the loop below only compares them.
    const std::vector<Case> cases{
        {"splash", provider.stackContent(splash.get()), QStringLiteral("Tanvex/Ui/Splash/SplashScreen.qml"), false},
        {"otherSplash", provider.stackContent(wwSplash.get()), QStringLiteral("Tanvex/Ui/Splash/SplashScreen.qml"),
         false},
        {"wwRoot", provider.stackContent(WWRootVM::Default::instance().get()), QStringLiteral("Ww/WWRootUI.qml"), true},
        {"vpn", provider.stackContent(&vpn), QStringLiteral("Tanvex/Ui/Vpn/VPNScreen.qml"), true},
        {"force", provider.popUpContent(force.get()), QStringLiteral("ForceUpdatePopUp.qml"), true},
        {"regular", provider.popUpContent(regular.get()), QStringLiteral("RegularUpdatePopUp.qml"), true},
        {"success", provider.popUpContent(success.get()), QStringLiteral("SuccessPopUp.qml"), true},
        {"loading", provider.popUpContent(loading.get()), QString(), false},
        {"modal", provider.modalContent(&other), QString(), false},
        {"unknownScreen", provider.stackContent(&other), QString(), false},
        {"unknownPopUp", provider.popUpContent(&other), QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.source.isEmpty()) {
            // Rows without a drawing end here, so their `withVm` is not looked at.
            EXPECT_FALSE(c.content.drawn());
            continue;
        }
        // Only the end is compared, so the check does not depend on where the UI files are rooted.
        EXPECT_TRUE(c.content.source.toString().endsWith(c.source)) << c.content.source.toString().toStdString();
        // The splash screen is the one drawn without a view model; every other drawn row hands its
        // own over as "vm".
        EXPECT_EQ(c.content.properties.contains(QStringLiteral("vm")), c.withVm);
    }
    // A pop-up built in place hands its record, not the holder.
    EXPECT_TRUE(provider.popUpContent(success.get()).properties.value(QStringLiteral("vm")).canConvert<Success>());
}

// --- the drawer ---

class DrawerStateTest : public ::testing::Test {
protected:
    DrawerStateTest()
    {
        // Drags are given as distances and the position as a share of the width, so the width has
        // to be set before a drag means anything.
        drawer.setWidth(345);
        // Records each change of the settled value in order, so a test can tell a drawer that
        // never moved from one that opened and closed again.
        QObject::connect(&drawer, &DrawerState::currentValueChanged, [this](bool open) { changes.push_back(open); });
    }
    // The default 400 ms is long enough for an animation to end; a test that wants to look in the
    // middle of one passes less.
    void run(qint64 ms = 400)
    {
        clock->advanceBy(ms);
        common::coroutines::settle(*clock);
    }
    ScopedVirtualClock clock;
    DrawerState drawer;
    std::vector<bool> changes;
};

TEST_F(DrawerStateTest, TheViewModelOpensAndClosesItWithAnimation)
{
    EXPECT_FALSE(drawer.isOpen());
    drawer.animateTo(true);
    // Caught on the way: after 150 ms the position lies strictly between closed (0) and open (1),
    // so the drawer does not jump.
    run(150);
    EXPECT_GT(drawer.position(), 0.0);
    EXPECT_LT(drawer.position(), 1.0);
    run();
    EXPECT_TRUE(drawer.isOpen());
    EXPECT_EQ(drawer.position(), 1.0);
    drawer.animateTo(true); // already there: nothing
    drawer.animateTo(false);
    run();
    EXPECT_FALSE(drawer.isOpen());
    // Two entries only: the call for a state already reached adds none.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(DrawerStateTest, AClosedDrawerCannotBeDraggedOpen)
{
    EXPECT_FALSE(drawer.gesturesEnabled());
    drawer.startDrag();
    // 300 of 345 is about 0.87 of the width, followed by a quick release, so distance or speed
    // would have opened the drawer if drags counted while it is closed.
    drawer.dragTo(300);
    drawer.release(1000);
    run();
    EXPECT_FALSE(drawer.isOpen());
    EXPECT_EQ(drawer.position(), 0.0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(DrawerStateTest, DraggingBackPastHalfOrAFlingClosesAShortDragReturns)
{
    drawer.animateTo(true);
    run();
    drawer.startDrag();
    // The distance counts from where the drag began, and negative means towards closed: 1 -
    // 100/345 is about 0.71.
    drawer.dragTo(-100);
    EXPECT_NEAR(drawer.position(), 1.0 - 100.0 / 345.0, 1e-9);
    // Released without speed, so the position alone decides: 0.71 is more than half, and the
    // drawer goes back to open.
    drawer.release(0);
    run();
    EXPECT_TRUE(drawer.isOpen()); // returned

    drawer.startDrag();
    // 1 - 200/345 is about 0.42, less than half, so the same quiet release now closes it.
    drawer.dragTo(-200);
    drawer.release(0);
    run();
    EXPECT_FALSE(drawer.isOpen());

    drawer.animateTo(true);
    run();
    drawer.startDrag();
    // 1 - 40/345 is about 0.88, which alone would return to open; the speed of -1200 at the
    // release overrules the position.
    drawer.dragTo(-40);
    drawer.release(-1200);
    run();
    EXPECT_FALSE(drawer.isOpen());
    // The drag that returned left no entry, since the settled value was open before and after it.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(DrawerStateTest, ATapOnTheScrimClosesAnOpenDrawer)
{
    // Allowed at any time: on a closed drawer it starts nothing and reports no change.
    drawer.close(); // closed: nothing
    run();
    EXPECT_TRUE(changes.empty());
    drawer.animateTo(true);
    run();
    // Closing is animated as well, so the state is read only after the clock has moved on.
    drawer.close();
    run();
    EXPECT_FALSE(drawer.isOpen());
}

} // namespace
} // namespace tanvex::app::root
