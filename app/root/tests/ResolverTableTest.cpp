// Every screen and pop-up configuration of the navigation family through the root as the program
// has it: the child resolver gives it a view model over the app's registry, the child UI provider
// names the component that draws it, and that component loads offscreen with the view model,
// with no warning. Configurations whose screens are still to come say so by failing to resolve.
#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/providers/MainArgsProvider.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/root/CNChildResolver.h"
#include "app/root/CNChildUIProvider.h"
#include "app/root/CNRootUIProvider.h"
#include "app/root/CNRootVM.h"
#include "app/root/QmlModules.h"
#include "app/widgets/testing/WidgetTesting.h"
#include "app/ui/support/questionnaire/presentation/view_models/SupportQuestionnaireVM.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/presentation/icons/FlagImageProvider.h"
#include "common/presentation/icons/VectorIconProvider.h"
#include "common/presentation/images/DefaultImageLoader.h"
#include "common/presentation/images/ImageLoader.h"
#include "common/presentation/images/ImageProvider.h"
#include "common/presentation/testing/QmlTestScene.h"
#include "tests/support/registry_testbed/RegistryTestbed.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlError>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <functional>

namespace tanvex::app::root {
namespace {

using common::account::AuthMethod;
using common::coroutines::ScopedVirtualClock;
using common::di::Parameters;
using namespace navigation;

// What a row of the table expects: the component's file (empty: nothing is drawn), or that the
// configuration has no view model yet.
struct Expect {
    // Compared as the tail of the content's source URL, so a row gives the path inside the QML
    // modules and leaves out the scheme and prefix.
    QString component;
    // False turns the row round: resolving has to throw std::logic_error, and `component` is then
    // not looked at.
    bool resolves = true;
};

Expect drawnBy(const char* file)
{
    return {QString::fromLatin1(file), true};
}
// The view model must still be made; it is the UI provider's answer that has to be undrawn.
const Expect kDrawsNothing{QString(), true};
const Expect kNoViewModelYet{QString(), false};

// One row of a screen table. The configuration is a function of the main one because the VPNArgs
// row is the main configuration itself, which is known once the registry has been asked; the other
// rows ignore the argument.
struct ScreenCase {
    const char* name;
    std::function<ScreenConfig(const ScreenConfig& main)> configuration;
    Expect expect;
};

// One row of the pop-up table. No pop-up depends on the main configuration, so the arguments are
// held ready made instead of as a function.
struct PopUpCase {
    const char* name;
    std::shared_ptr<const PopUpVMArgs> configuration;
    Expect expect;
};

// A questionnaire's first level with one tagged and one deeper option.
common::questionnaire::SupportQuestionRequest questionnaire()
{
    common::questionnaire::SupportQuestionRequest tagged;
    tagged.id = QStringLiteral("billing");
    tagged.text = common::utils::TextVariantContainer::singleValueStringContainer(QStringLiteral("Billing"));
    tagged.depth = 2;
    tagged.tag = QStringLiteral("billing");
    common::questionnaire::SupportQuestionRequest root;
    root.id = QStringLiteral("root");
    root.text = common::utils::TextVariantContainer::singleValueStringContainer(QStringLiteral("What is wrong?"));
    // `root` keeps its default depth, while its single option carries both a tag and depth 2, so
    // one request covers the two kinds of option.
    root.options = {tagged};
    return root;
}

// `A` is named by the caller and `Args` are deduced. The arguments are taken and captured by
// value, so the row can be called long after the table was written, and each call builds a new `A`
// from copies of them.
template <class A, class... Args>
std::function<ScreenConfig(const ScreenConfig&)> make(Args... args)
{
    return [=](const ScreenConfig&) -> ScreenConfig { return std::make_shared<const A>(args...); };
}

// Holds what both the phone and the television tables need: a root view model from the registry,
// and an engine set up for loading components one at a time. A test resolves a configuration with
// a context from child(), asks `provider` for its content and passes that to load(). The root UI
// itself is not drawn.
class ResolverTableTest : public ::testing::Test {
protected:
    ResolverTableTest()
    {
        // The view model is tied to the fixture's own context, so the lifecycle that the
        // destructor ends is the one it was made under.
        vm = bed.get<CNRootVM>({}, Parameters::of<common::component::ComponentContext>(context));
        // Work the view model started while being made runs to rest here, before the loader and
        // the engine are touched.
        common::coroutines::settle(*clock);
        // The pictures come through the registry's loader, as the program's start sets it.
        previousLoader = common::images::swapDefaultImageLoader(bed.get<common::images::ImageLoader>());
        // The engine as the program's host sets it up.
        importQmlModules();
        auto& engine = scene.engine();
        // The resource folder where Qt puts QML modules by default; without it on the import path,
        // imports of modules placed there may not be found.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        if (auto loader = common::images::defaultImageLoader()) {
            // The engine takes ownership of a provider added to it, here and in the two calls
            // below, so the fixture keeps no pointer to delete.
            engine.addImageProvider(common::images::ImageProvider::Id, new common::images::ImageProvider(loader));
        }
        engine.addImageProvider(common::icons::VectorIconProvider::Id, new common::icons::VectorIconProvider);
        engine.addImageProvider(common::icons::FlagImageProvider::Id, new common::icons::FlagImageProvider);
        provideAppServices(engine);
        // Warnings are also printed as they come, beside the copy that load() checks.
        engine.setOutputWarningsToStandardError(true);
        // The list gathers warnings from the engine's whole life; load() empties it first, so a
        // row answers for its own.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const auto& w : list) {
                warnings << w.toString();
            }
        });
    }
    // The order matters: pending events run while the view model still exists, then the fixture's
    // reference to it goes, then the lifecycle ends and the work this sets off is settled. The
    // previous image loader comes back last, so that late work still finds the registry's loader
    // in place.
    ~ResolverTableTest() override
    {
        scene.processEvents();
        vm.reset();
        lifecycle->onDestroy();
        common::coroutines::settle(*clock);
        (void)common::images::swapDefaultImageLoader(previousLoader);
    }

    // Gives a view model a context of its own under the root's, already resumed. Callers pass a
    // different key for each child of a test, such as "0", "p0" or "tv0".
    std::shared_ptr<common::component::ComponentContext> child(const QString& key)
    {
        auto own = std::make_shared<common::component::LifecycleRegistry>(common::component::Lifecycle::State::Resumed);
        // The fixture shares ownership, so the lifecycle lasts until the test ends even when the
        // caller drops the context at once.
        children.push_back(own);
        return common::component::childContext(*context, key, own);
    }

    // Loads `content` over the scene's window with its properties; the load's failure or any
    // warning while it is made and drawn is the test's.
    void load(const ChildContent& content, const char* name, bool popUp = false)
    {
        // Drops what earlier rows left, and also what was raised while this row was being
        // resolved: the check below covers loading and drawing.
        warnings.clear();
        QQmlComponent component(&scene.engine(), content.source);
        // Fails for a file that is not there as well as for one that does not compile;
        // errorString() tells which. A failed ASSERT leaves load() alone, so the caller's loop
        // goes on with the next row.
        ASSERT_TRUE(component.isReady()) << name << ": " << component.errorString().toStdString();
        // The properties are set before the object is completed, so bindings find the view model
        // on their first run and required properties count as given. The caller owns the object
        // returned.
        QObject* made = component.createWithInitialProperties(content.properties);
        ASSERT_NE(made, nullptr) << name << ": " << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(made);
        ASSERT_NE(item, nullptr) << name;
        // Sets the visual parent, without which the item would not be drawn in the window. It does
        // not hand over ownership, hence the delete below.
        item->setParentItem(scene.window().contentItem());
        // setProperty() returns true just for a property the item declares, so a pop-up without
        // `availableWidth` fails here. The value is the window's width, 400, and the height is
        // left to the pop-up.
        if (popUp) {
            // As the pop-up layer does: the width it may take.
            EXPECT_TRUE(item->setProperty("availableWidth", scene.window().width())) << name;
        } else {
            // A screen fills the window, 400 by 800.
            item->setSize(scene.window().size());
        }
        (void)scene.grab();
        // The first grab draws the component as it was made; settling lets its view model's
        // pending work run, and the second grab draws the result. Warnings from bindings that
        // change in between are caught too.
        common::coroutines::settle(*clock);
        (void)scene.grab();
        // Checked before the item is deleted, so warnings from taking it down are not counted.
        EXPECT_TRUE(warnings.isEmpty()) << name << ":\n" << warnings.join(QLatin1Char('\n')).toStdString();
        // The caller still holds the view model at this point, so the item goes first and its
        // bindings do not outlive what they read.
        delete item;
        scene.processEvents();
    }

    // Members are destroyed in reverse order, so the clock outlives everything below it, and the
    // registry outlives the scene with its engine.
    ScopedVirtualClock clock;
    testbed::RegistryTestbed bed{{.offline = true}};
    // The window's size, which load() hands on to screens and, as a width, to pop-ups.
    common::presentation::testing::QmlTestScene scene{{400, 800}};
    std::shared_ptr<common::component::LifecycleRegistry> lifecycle =
        std::make_shared<common::component::LifecycleRegistry>(common::component::Lifecycle::State::Resumed);
    // Built from `lifecycle`, so it has to stay declared after it.
    std::shared_ptr<common::component::ComponentContext> context =
        std::make_shared<common::component::DefaultComponentContext>(lifecycle);
    std::vector<std::shared_ptr<common::component::LifecycleRegistry>> children;
    std::shared_ptr<CNRootVM> vm;
    CNChildUIProvider provider{WWRootUIProvider::Default::instance()};
    QStringList warnings;
    // The default loader is shared by the whole process; this is the one found at the start, kept
    // so that later tests get it back.
    std::shared_ptr<common::images::ImageLoader> previousLoader;
};

TEST_F(ResolverTableTest, EveryScreenConfigurationGetsAViewModelAndAComponentThatLoads)
{
    // Runs the provider's coroutine on the virtual clock until it gives its result, so the VPNArgs
    // row uses the configuration the registry supplies and not one made up here.
    const ScreenConfig main = common::coroutines::runTest(*clock, bed.get<MainArgsProvider>()->get());
    // Configurations that exist as one shared instance are written as lambdas, those with
    // arguments through make(). Several rows expect the same AuthScreen.qml, so the file name
    // cannot tell them apart; such a row shows that its own view model is made and that the shared
    // screen loads with it.
    const std::vector<ScreenCase> cases{
        {"CNSplashArgs", [](const ScreenConfig&) -> ScreenConfig { return CNSplashArgs::instance(); },
         drawnBy("Tanvex/Ui/Splash/SplashScreen.qml")},
        {"WWSplashArgs", [](const ScreenConfig&) -> ScreenConfig { return WWSplashArgs::instance(); },
         drawnBy("Tanvex/Ui/Splash/SplashScreen.qml")},
        {"WWRootArgs", make<WWRootArgs>(QStringList{}), drawnBy("Ww/WWRootUI.qml")},
        {"SignUpArgs", make<SignUpArgs>(AuthMethod::Email, true, false, true),
         drawnBy("Tanvex/Ui/Auth/register/AuthScreen.qml")},
        {"SignInArgs", make<SignInArgs>(AuthMethod::Phone), drawnBy("Tanvex/Ui/Auth/register/AuthScreen.qml")},
        {"ShareArgs", make<ShareArgs>(QStringLiteral("CODE"), false), drawnBy("Tanvex/Ui/Share/ShareScreen.qml")},
        {"ChangeEmailArgs", [](const ScreenConfig&) -> ScreenConfig { return ChangeEmailArgs::instance(); },
         drawnBy("Tanvex/Ui/Auth/register/AuthScreen.qml")},
        {"ChangePasswordArgs", [](const ScreenConfig&) -> ScreenConfig { return ChangePasswordArgs::instance(); },
         drawnBy("Tanvex/Ui/Auth/register/AuthScreen.qml")},
        {"ChangePhoneArgs", [](const ScreenConfig&) -> ScreenConfig { return ChangePhoneArgs::instance(); },
         drawnBy("Tanvex/Ui/Auth/register/AuthScreen.qml")},
        {"RestoreCodeArgs", [](const ScreenConfig&) -> ScreenConfig { return RestoreCodeArgs::instance(); },
         drawnBy("Tanvex/Ui/Auth/register/AuthScreen.qml")},
        {"RestorePhoneNewPasswordArgs",
         [](const ScreenConfig&) -> ScreenConfig { return RestorePhoneNewPasswordArgs::instance(); },
         drawnBy("Tanvex/Ui/Auth/register/AuthScreen.qml")},
        {"RestoreArgs", make<RestoreArgs>(AuthMethod::Email), drawnBy("Tanvex/Ui/Auth/register/AuthScreen.qml")},
        {"DevicesArgs", make<DevicesArgs>(QList<ui::account::DevicesState::Device>{}),
         drawnBy("Tanvex/Ui/Account/Devices/DevicesScreen.qml")},
        {"OtherPlatformsArgs", [](const ScreenConfig&) -> ScreenConfig { return OtherPlatformsArgs::instance(); },
         drawnBy("Tanvex/Ui/OtherPlatforms/OtherPlatformsScreen.qml")},
        {"FaqArgs", make<FaqArgs>(QStringLiteral("help@example.com")), drawnBy("Tanvex/Ui/Faq/FaqScreen.qml")},
        {"ServerCountriesArgs",
         make<ServerCountriesArgs>(std::optional<QString>{}, false, QList<ui::servers::ServerOptionItem>{}),
         drawnBy("Tanvex/Ui/Servers/Countries/ServerCountriesScreen.qml")},
        // Drawn inside the account screen, which makes it as its child.
        {"ChangeLanguageArgs", make<ChangeLanguageArgs>(QStringLiteral("en")), kDrawsNothing},
        {"CountryServersArgs",
         make<CountryServersArgs>(QStringLiteral("de"), common::account::AccessTier::General,
                                  common::text::TextData(common::text::TextString{QStringLiteral("Germany")}),
                                  QList<ui::servers::ServerOptionItem>{}),
         drawnBy("Tanvex/Ui/Servers/CountryServers/CountryServersScreen.qml")},
        {"AccountArgs", make<AccountArgs>(AccountInfo(QStringLiteral("device-1"), false)),
         drawnBy("Tanvex/Ui/Account/Account/AccountScreen.qml")},
        {"VPNArgs", [](const ScreenConfig& m) { return m; }, drawnBy("Tanvex/Ui/Vpn/VPNScreen.qml")},
        {"PersonalServersArgs", make<PersonalServersArgs>(QList<ui::servers::ServerOptionItem>{}),
         drawnBy("Tanvex/Ui/Servers/PersonalServers/PersonalServersScreen.qml")},
        {"SettingsArgs", make<SettingsArgs>(true, true), drawnBy("Tanvex/Ui/Settings/SettingsScreen.qml")},
        {"SupportQuestionnaireArgs", make<SupportQuestionnaireArgs>(QStringLiteral("en"), questionnaire()),
         drawnBy("Tanvex/App/Ui/Support/Questionnaire/SupportQuestionnaireScreen.qml")},
        {"WebsitesArgs", make<WebsitesArgs>(QList<ui::websites::WebsitesItem>{}),
         drawnBy("Tanvex/Ui/Websites/WebsitesScreen.qml")},
    };
    const auto resolver = vm->childResolver();
    // Source of the child keys. It goes up once per row in whichever branch is taken, so no two
    // rows share a key.
    int i = 0;
    for (const auto& c : cases) {
        // Names the row in failures that carry no message of their own, such as the null check
        // below.
        SCOPED_TRACE(c.name);
        const ScreenConfig configuration = c.configuration(main);
        if (!c.expect.resolves) {
            // Any other exception type, or none, fails the row.
            EXPECT_THROW((void)resolver->resolveScreen(configuration, child(QString::number(i++))), std::logic_error);
            continue;
        }
        const auto viewModel = resolver->resolveScreen(configuration, child(QString::number(i++)));
        // Unlike a failure inside load(), this one ends the test, and the rows after it are not
        // tried.
        ASSERT_NE(viewModel, nullptr);
        // The provider gets a plain pointer, so `viewModel` has to stay in scope until load() has
        // deleted the item drawn from it.
        const ChildContent content = provider.stackContent(viewModel.get());
        // For ChangeLanguageArgs, say, the view model exists but the content has no component, so
        // there is nothing to load.
        if (c.expect.component.isEmpty()) {
            EXPECT_FALSE(content.drawn()) << content.source.toString().toStdString();
            continue;
        }
        // Does not stop the row: when another file is named, that file is still loaded and its
        // warnings are reported as well.
        EXPECT_TRUE(content.source.toString().endsWith(c.expect.component)) << content.source.toString().toStdString();
        load(content, c.name);
    }
}

TEST_F(ResolverTableTest, EveryPopUpConfigurationGetsAViewModelAndAComponentThatLoads)
{
    const auto text = [](const char* s) {
        return common::text::TextData(common::text::TextString{QString::fromLatin1(s)});
    };
    // InAppUpdateArgs has two rows because its method picks the component: Regular gives
    // RegularUpdatePopUp.qml and Force gives ForceUpdatePopUp.qml. The other way round,
    // SystemExtensionNotGrantedArgs and HelperStoppedArgs share one file.
    const std::vector<PopUpCase> cases{
        {"InAppUpdateArgs Regular", std::make_shared<const InAppUpdateArgs>(InAppUpdateArgs::Method::Regular),
         drawnBy("Tanvex/Ui/Main/PopUps/Update/RegularUpdatePopUp.qml")},
        {"InAppUpdateArgs Force", std::make_shared<const InAppUpdateArgs>(InAppUpdateArgs::Method::Force),
         drawnBy("Tanvex/Ui/Main/PopUps/Update/ForceUpdatePopUp.qml")},
        {"LoadingArgs", std::make_shared<const LoadingArgs>(text("Wait")), kDrawsNothing},
        {"SuccessfulRestorationArgs", std::make_shared<const SuccessfulRestorationArgs>(AuthMethod::Email),
         drawnBy("Tanvex/Ui/Auth/restoration_success/RestorationSuccessfulPopUp.qml")},
        {"SuccessArgs", std::make_shared<const SuccessArgs>(text("Done")),
         drawnBy("Tanvex/App/Widgets/SuccessPopUp.qml")},
        {"ReconnectReminderArgs", ReconnectReminderArgs::instance(),
         drawnBy("Tanvex/App/Widgets/ReconnectReminderPopUp.qml")},
        {"NoInternetArgs", NoInternetArgs::instance(), drawnBy("Tanvex/App/Widgets/NoInternetPopUp.qml")},
        {"CantGoToSupportArgs", CantGoToSupportArgs::instance(),
         drawnBy("Tanvex/App/Widgets/CantGoToSupportPopUp.qml")},
        {"VPNAlwaysOnLockVPNArgs", VPNAlwaysOnLockVPNArgs::instance(),
         drawnBy("Tanvex/Ui/Vpn/AlwaysOnVPNBlockingPopUp.qml")},
        {"PermissionDeniedArgs", PermissionDeniedArgs::instance(), drawnBy("Tanvex/Ui/Vpn/PermissionDeniedPopUp.qml")},
        {"QRArgs", std::make_shared<const QRArgs>(QStringLiteral("https://example.com/i/CODE")),
         drawnBy("Tanvex/Ui/Share/ShareLinkQRPopUp.qml")},
        {"DevicesLimitReachedArgs", std::make_shared<const DevicesLimitReachedArgs>(QStringLiteral("https://x.test")),
         drawnBy("Tanvex/Ui/Auth/devices_limit/DevicesLimitReachedPopUp.qml")},
        {"DeviceSignOutArgs",
         std::make_shared<const DeviceSignOutArgs>(QStringLiteral("Laptop"), QStringLiteral("Model"),
                                                   QStringLiteral("d-1"), QStringLiteral("token")),
         drawnBy("Tanvex/Ui/Auth/devices_limit/DeviceSignOutPopUp.qml")},
        {"ShareInstructionsArgs",
         std::make_shared<const ShareInstructionsArgs>(QStringLiteral("C"), QStringLiteral("L")),
         drawnBy("Tanvex/Ui/Share/Instructions/ShareInstructionsPopUp.qml")},
        {"EmailSupportArgs", std::make_shared<const EmailSupportArgs>(QStringLiteral("help")),
         drawnBy("Tanvex/Ui/Menu/EmailSupport/EmailSupportPopUp.qml")},
        {"LogoutArgs", LogoutArgs::instance(), drawnBy("Tanvex/Ui/Account/Logout/LogoutPopUp.qml")},
        {"HasAccountArgs", HasAccountArgs::instance(), drawnBy("Tanvex/Ui/Auth/has_login/HasAccountPopUp.qml")},
        {"SupportNewMessageArgs", SupportNewMessageArgs::instance(),
         drawnBy("Tanvex/App/Ui/Support/NewMessage/SupportNewMessagePopUp.qml")},
        // Without a questionnaire level on the stack nothing would answer the warning.
        {"SupportQuestionnaireOtherOptionWarningArgs", SupportQuestionnaireOtherOptionWarningArgs::instance(),
         kNoViewModelYet},
        {"SystemExtensionNotGrantedArgs", SystemExtensionNotGrantedArgs::instance(),
         drawnBy("Tanvex/Ui/Vpn/Popups/SystemExtensionNotGrantedPopUp.qml")},
        {"HelperStoppedArgs", HelperStoppedArgs::instance(),
         drawnBy("Tanvex/Ui/Vpn/Popups/SystemExtensionNotGrantedPopUp.qml")},
        {"AppSocialMediaArgs", std::make_shared<const AppSocialMediaArgs>(ui::menu::AppSocialMediaVM::Type::Telegram),
         drawnBy("Tanvex/Ui/Menu/Social/AppSocialMediaPopUp.qml")},
    };
    const auto resolver = vm->childResolver();
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken by the questionnaire warning: this test pushes nothing on the root's stack, so
        // there is no level for it to belong to.
        if (!c.expect.resolves) {
            EXPECT_THROW((void)resolver->resolvePopUp(c.configuration, child(QStringLiteral("p%1").arg(i++))),
                         std::logic_error);
            continue;
        }
        const auto viewModel = resolver->resolvePopUp(c.configuration, child(QStringLiteral("p%1").arg(i++)));
        ASSERT_NE(viewModel, nullptr);
        const ChildContent content = provider.popUpContent(viewModel.get());
        if (c.expect.component.isEmpty()) {
            EXPECT_FALSE(content.drawn()) << content.source.toString().toStdString();
            continue;
        }
        EXPECT_TRUE(content.source.toString().endsWith(c.expect.component)) << content.source.toString().toStdString();
        // The last argument makes load() give the item a width to fit in, where a screen would get
        // the whole window's size.
        load(content, c.name, true);
    }
}

// The counterpart of the row in the pop-up table that has to throw: with questionnaire levels on
// the stack, the same arguments resolve. Two levels are pushed so that the test can tell the
// nearest one from the one below it.
TEST_F(ResolverTableTest, TheOtherOptionWarningIsDrawnOverTheQuestionnaireLevelNearestTheTop)
{
    vm->navigator()->push(std::make_shared<const SupportQuestionnaireArgs>(QStringLiteral("en"), questionnaire()));
    auto deeper = questionnaire();
    // Sets the second level apart from the first, whose request is otherwise the same.
    deeper.depth = 2;
    vm->navigator()->push(std::make_shared<const SupportQuestionnaireArgs>(QStringLiteral("en"), deeper, false));
    // Lets the pushes and the work they start finish before the stack is read.
    common::coroutines::settle(*clock);
    const auto top = vm->stack().current().active().instance;
    // Makes sure that the top is a questionnaire level; otherwise the pointer comparison below
    // would prove nothing about one.
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::support::SupportQuestionnaireVM>(top));

    const auto warning = vm->childResolver()->resolvePopUp(SupportQuestionnaireOtherOptionWarningArgs::instance(),
                                                           child(QStringLiteral("warning")));
    const ChildContent content = provider.popUpContent(warning.get());
    EXPECT_TRUE(content.source.toString().endsWith(
        QStringLiteral("Tanvex/App/Ui/Support/Questionnaire/SupportQuestionnaireOtherOptionWarningPopUp.qml")));
    // Both levels have the same view model type, so identity is what counts: the component must be
    // handed the very object on top of the stack, which also means that the user's answer reaches
    // that level.
    EXPECT_EQ(content.properties.value(QStringLiteral("vm")).value<QObject*>(), top.get());
    load(content, "warning", true);
}

TEST_F(ResolverTableTest, OnATelevisionTheMainSignInServerAndDeviceLimitLayoutsAreTheTelevisionOnes)
{
    const ScreenConfig main = common::coroutines::runTest(*clock, bed.get<MainArgsProvider>()->get());
    // Switched after the fixture made its root view model and after `main` was fetched, so the
    // television layouts have to be chosen from here on, when a row is resolved or its content is
    // asked for.
    app::testing::useIdentity(true);
    // These configurations also stand in the phone table with other files: SignInArgs gives
    // AuthScreen.qml there and TVAuthScreen.qml here.
    const std::vector<ScreenCase> screens{
        {"VPNArgs", [](const ScreenConfig& m) { return m; }, drawnBy("Tanvex/Ui/Tv/TVMainScreen.qml")},
        {"SignInArgs", make<SignInArgs>(AuthMethod::Email), drawnBy("Tanvex/Ui/Tv/TVAuthScreen.qml")},
        {"ServerCountriesArgs",
         make<ServerCountriesArgs>(std::optional<QString>{}, false, QList<ui::servers::ServerOptionItem>{}),
         drawnBy("Tanvex/Ui/Tv/TVServerCountriesScreen.qml")},
        {"CountryServersArgs",
         make<CountryServersArgs>(QStringLiteral("de"), common::account::AccessTier::General,
                                  common::text::TextData(common::text::TextString{QStringLiteral("Germany")}),
                                  QList<ui::servers::ServerOptionItem>{}),
         drawnBy("Tanvex/Ui/Tv/TVCountryServersScreen.qml")},
    };
    const auto resolver = vm->childResolver();
    int i = 0;
    for (const auto& c : screens) {
        SCOPED_TRACE(c.name);
        // Each row here is expected to resolve and to draw, so the loop has no branches for the
        // other outcomes.
        const auto viewModel = resolver->resolveScreen(c.configuration(main), child(QStringLiteral("tv%1").arg(i++)));
        const ChildContent content = provider.stackContent(viewModel.get());
        EXPECT_TRUE(content.source.toString().endsWith(c.expect.component)) << content.source.toString().toStdString();
        load(content, c.name);
    }
    // The one pop-up of this test. Its key "tvp" stays clear of the screens' "tv0" to "tv3".
    const auto limit =
        resolver->resolvePopUp(std::make_shared<const DevicesLimitReachedArgs>(QStringLiteral("https://x.test")),
                               child(QStringLiteral("tvp")));
    const ChildContent content = provider.popUpContent(limit.get());
    EXPECT_TRUE(content.source.toString().endsWith(QStringLiteral("Tanvex/Ui/Tv/TVDevicesLimitPopUp.qml")));
    load(content, "DevicesLimitReachedArgs", true);
}

} // namespace
} // namespace tanvex::app::root
