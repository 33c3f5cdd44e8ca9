/*
 * Makes the view model for a navigation configuration by walking a table of rows and letting the
 * first row that accepts the configuration's class build it. Screens and pop-ups have a table
 * each, and the row helpers differ in what they put into the registry's parameters: the
 * configuration, values taken from it, or the context alone. Rows hold no resolver; it is passed
 * in on each call, which is how they reach the registry through get() and the in-place builders
 * through simplePopUps(). CNChildUIProvider later finds the component by the class of the object
 * made here, so DevicesArgs leads to DevicesVM and that to its screen.
 */
#include "app/root/CNChildResolver.h"

#include "app/navigation/popup/PopUpArgs.h"
#include "app/navigation/screen/args/ScreenArgs.h"
#include "app/root/InPlacePopUp.h"
#include "app/root/ww/WWRoot.h"
#include "app/ui/account/account/viewmodels/AccountVM.h"
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVM.h"
#include "app/ui/account/devices/viewmodels/DevicesVM.h"
#include "app/ui/account/logout/viewmodels/LogoutVM.h"
#include "app/ui/auth/devices_limit/DeviceSignOut.h"
#include "app/ui/faq/viewmodels/FaqVM.h"
#include "app/ui/main/pop_ups/update/UpdateVM.h"
#include "app/ui/menu/email_support/EmailSupportVM.h"
#include "app/ui/menu/social/AppSocialMediaVM.h"
#include "app/ui/other_platforms/OtherPlatformsVM.h"
#include "app/ui/servers/countries/ServerCountriesVM.h"
#include "app/ui/servers/country_servers/CountryServersVM.h"
#include "app/ui/servers/personal_servers/PersonalServersVM.h"
#include "app/ui/settings/SettingsVM.h"
#include "app/ui/share/instructions/ShareInstructionsVM.h"
#include "app/ui/share/viewmodels/ShareVM.h"
#include "app/ui/splash/SplashVM.h"
#include "app/ui/support/new_message/SupportNewMessageVM.h"
#include "app/ui/support/questionnaire/presentation/view_models/SupportQuestionnaireVM.h"
#include "app/ui/vpn/viewmodels/VPNVM.h"
#include "app/ui/websites/viewmodels/WebsitesVM.h"
#include "app/widgets/NoInternetVM.h"
#include "common/core/utils/Platform.h"
#include "common/presentation/auth/device_limit/DevicesLimitReached.h"
#include "common/presentation/auth/has_login/HasAccount.h"
#include "common/presentation/auth/viewmodels/ChangeVMs.h"
#include "common/presentation/auth/viewmodels/RestoreVMs.h"
#include "common/presentation/auth/viewmodels/SignInVMImpl.h"
#include "common/presentation/auth/viewmodels/SignUpSetup.h"
#include "common/presentation/auth/viewmodels/SignUpVMImpl.h"
#include "common/presentation/component/BackHandler.h"

#include <functional>
#include <vector>

namespace tanvex::app::root {

namespace {

using common::component::ComponentContext;
using common::di::Parameters;
using namespace navigation;

using Context = std::shared_ptr<ComponentContext>;

// The configuration as the parameter a definition takes: definitions ask for it by its class
// (configurations are values; nothing changes them).
template <class A, class B>
std::shared_ptr<A> parameterOf(const std::shared_ptr<const B>& configuration)
{
    // The dynamic cast gives null when the configuration is not an A, so rows call this only after
    // their matches has accepted it. The const cast is there because Parameters takes a pointer to
    // non-const; the result still shares ownership with the caller's configuration, so a write
    // through it would be seen by every holder.
    return std::const_pointer_cast<A>(std::dynamic_pointer_cast<const A>(configuration));
}

// --- screens ---

struct ScreenRow {
    // Looks only at the class of the configuration, not at its values.
    std::function<bool(const ScreenVMArgs&)> matches;
    // Relies on matches having returned true for the same configuration, as the casts inside
    // depend on it.
    std::function<std::shared_ptr<QObject>(const CNChildResolver&, const std::shared_ptr<const ScreenVMArgs>&,
                                           const Context&)>
        make;
};

// The configuration class A (or a subclass) gives the registry's VM with the context and the
// configuration as A.
template <class A, class VM>
ScreenRow screen()
{
    // A dynamic cast also accepts subclasses, so a row for a base class placed above a row for its
    // subclass would hide the latter.
    return {[](const ScreenVMArgs& c) { return dynamic_cast<const A*>(&c) != nullptr; },
            [](const CNChildResolver& r, const std::shared_ptr<const ScreenVMArgs>& c, const Context& context) {
                // The order is the context, then the configuration; get() appends the shared
                // values after them.
                Parameters p;
                p.add<ComponentContext>(context);
                // The parameter is typed as A even when the configuration is a subclass of A, so a
                // definition has to ask for A and not for the subclass.
                p.add<A>(parameterOf<A>(c));
                // The cast up to QObject only compiles when VM derives from it, and the result
                // shares ownership with the registry's pointer.
                return std::static_pointer_cast<QObject>(r.get<VM>(std::move(p)));
            }};
}

// The configuration class A (or a subclass) gives the registry's VM with the context and what
// `values` adds from the configuration.
template <class A, class VM, class F>
ScreenRow screenWith(F values)
{
    // `values` is copied into the row, which lives as long as the static table, so it must not
    // capture anything shorter-lived by reference.
    return {[](const ScreenVMArgs& c) { return dynamic_cast<const A*>(&c) != nullptr; },
            [values](const CNChildResolver& r, const std::shared_ptr<const ScreenVMArgs>& c, const Context& context) {
                Parameters p;
                p.add<ComponentContext>(context);
                // Unchecked cast: matches has already proved the class. `values` runs after the
                // context is added, so what it adds comes second, and adding nothing is allowed.
                values(p, static_cast<const A&>(*c));
                return std::static_pointer_cast<QObject>(r.get<VM>(std::move(p)));
            }};
}

// The configuration class A gives the registry's VM with the context alone.
template <class A, class VM>
ScreenRow contextOnlyScreen()
{
    // The configuration serves only to pick the row here; the view model gets no parameter that
    // carries it.
    return screenWith<A, VM>([](Parameters&, const A&) {});
}

// The login kind of a sign-in or restore configuration, alone.
template <class A>
void methodOf(Parameters& p, const A& c)
{
    // Works for a configuration class with a `method` member that fits AuthMethod; the view model
    // learns nothing else of the configuration.
    p.addValue<common::account::AuthMethod>(c.method);
}

// The screen table: the first row whose class the configuration is wins (each concrete class has
// one). Rows come with their screens' view models.
const std::vector<ScreenRow>& screenRows()
{
    // Built once, at the first call, and then shared by every resolver. That works because the
    // rows capture no resolver, context or configuration.
    static const std::vector<ScreenRow> rows{
        screen<SplashArgs, ui::splash::SplashVM>(),
        screen<WWRootArgs, WWRootVM>(),
        // The sign-up form gets its set-up record, not the configuration.
        screenWith<SignUpArgs, common::auth::SignUpVMImpl>([](Parameters& p, const SignUpArgs& c) {
            p.addValue<common::auth::SignUpSetup>(
                common::auth::SignUpSetup{.hasAccount = c.hasAccount, .method = c.method});
        }),
        screenWith<SignInArgs, common::auth::SignInVMImpl>(methodOf<SignInArgs>),
        screen<ShareArgs, ui::share::ShareVM>(),
        screen<ChangeEmailArgs, common::auth::ChangeEmailVMImpl>(),
        screen<ChangePasswordArgs, common::auth::ChangePasswordVMImpl>(),
        screen<ChangePhoneArgs, common::auth::ChangePhoneVMImpl>(),
        contextOnlyScreen<RestoreCodeArgs, common::auth::RestoreCodeVMImpl>(),
        contextOnlyScreen<RestorePhoneNewPasswordArgs, common::auth::RestoreNewPasswordVMImpl>(),
        screenWith<RestoreArgs, common::auth::RestoreVMImpl>(methodOf<RestoreArgs>),
        screen<DevicesArgs, ui::account::DevicesVM>(),
        screen<ServerCountriesArgs, ui::servers::ServerCountriesVM>(),
        screen<ChangeLanguageArgs, ui::account::ChangeLanguageVM>(),
        screen<CountryServersArgs, ui::servers::CountryServersVM>(),
        screen<AccountArgs, ui::account::AccountVM>(),
        screen<VPNArgs, ui::vpn::VPNVM>(),
        screen<PersonalServersArgs, ui::servers::PersonalServersVM>(),
        screen<WebsitesArgs, ui::websites::WebsitesVM>(),
        contextOnlyScreen<OtherPlatformsArgs, ui::other_platforms::OtherPlatformsVM>(),
        screen<SettingsArgs, ui::settings::SettingsVM>(),
        screen<FaqArgs, ui::faq::FaqVM>(),
        screen<SupportQuestionnaireArgs, ui::support::SupportQuestionnaireVM>(),
    };
    return rows;
}

// --- pop-ups ---

struct PopUpRow {
    // Same contract as in ScreenRow: it tests the class alone and has to accept a configuration
    // before make may see it.
    std::function<bool(const PopUpVMArgs&)> matches;
    // Some rows leave the context unused, but all take it so that they fit one table.
    std::function<std::shared_ptr<QObject>(const CNChildResolver&, const std::shared_ptr<const PopUpVMArgs>&,
                                           const Context&)>
        make;
};

// The common base of the pop-up rows: it adds the class test and hands `make` the configuration
// already typed as A, so the helpers below do no casting of their own to read it.
template <class A, class F>
PopUpRow popUp(F make)
{
    return {[](const PopUpVMArgs& c) { return dynamic_cast<const A*>(&c) != nullptr; },
            [make](const CNChildResolver& r, const std::shared_ptr<const PopUpVMArgs>& c, const Context& context) {
                // Static because matches has run before; the typed pointer shares ownership, so
                // `make` may keep the configuration beyond this call.
                return make(r, std::static_pointer_cast<const A>(c), context);
            }};
}

// A pop-up whose view model the registry makes with the context and the configuration.
template <class A, class VM>
PopUpRow registryPopUp()
{
    return popUp<A>([](const CNChildResolver& r, const std::shared_ptr<const A>& c, const Context& context) {
        // Same parameters in the same order as for a screen: context, configuration, then what
        // get() appends.
        Parameters p;
        p.add<ComponentContext>(context);
        p.add<A>(parameterOf<A>(c));
        return std::static_pointer_cast<QObject>(r.get<VM>(std::move(p)));
    });
}

// A pop-up whose view model the registry makes with the context alone.
template <class A, class VM>
PopUpRow contextOnlyPopUp()
{
    // The configuration is left unnamed because its class has already done its work in choosing
    // the row.
    return popUp<A>([](const CNChildResolver& r, const std::shared_ptr<const A>&, const Context& context) {
        Parameters p;
        p.add<ComponentContext>(context);
        return std::static_pointer_cast<QObject>(r.get<VM>(std::move(p)));
    });
}

// A pop-up whose model is built in place by `build(simplePopUps, configuration)`.
template <class A, class F>
PopUpRow inPlacePopUp(F build)
{
    // The context is dropped since no registry definition is involved; back presses are covered by
    // the callback that resolvePopUp registers before it runs the row.
    return popUp<A>([build](const CNChildResolver& r, const std::shared_ptr<const A>& c, const Context&) {
        // `build` returns a different record type for each pop-up. InPlacePopUp wraps it into one
        // QObject class, and the UI provider later asks the wrapper which record it holds, so a
        // new record type needs a row there too.
        return std::static_pointer_cast<QObject>(InPlacePopUp::of(build(r.simplePopUps(), c)));
    });
}

// The pop-up counterpart of screenRows(), with the same rule that the first accepting row wins.
const std::vector<PopUpRow>& popUpRows()
{
    // Built once on first use. The lambdas below take the builders as an argument and so stay
    // valid for any resolver.
    static const std::vector<PopUpRow> rows{
        registryPopUp<InAppUpdateArgs, UpdateVM>(),
        inPlacePopUp<LoadingArgs>([](const SimplePopUps& s, const auto& c) { return s.loading(*c); }),
        inPlacePopUp<SuccessfulRestorationArgs>(
            [](const SimplePopUps& s, const auto& c) { return s.restorationSuccessful(*c); }),
        inPlacePopUp<SuccessArgs>([](const SimplePopUps& s, const auto& c) { return s.success(c); }),
        inPlacePopUp<ReconnectReminderArgs>([](const SimplePopUps& s, const auto&) { return s.reconnectReminder(); }),
        contextOnlyPopUp<NoInternetArgs, NoInternetVM>(),
        inPlacePopUp<CantGoToSupportArgs>([](const SimplePopUps& s, const auto&) { return s.cantGoToSupport(); }),
        inPlacePopUp<VPNAlwaysOnLockVPNArgs>(
            [](const SimplePopUps& s, const auto&) { return s.alwaysOnVPNBlocking(); }),
        inPlacePopUp<PermissionDeniedArgs>([](const SimplePopUps& s, const auto&) { return s.permissionDenied(); }),
        inPlacePopUp<QRArgs>([](const SimplePopUps& s, const auto& c) { return s.qr(*c); }),
        // The web sign-in link alone (not the devices nor the token).
        popUp<DevicesLimitReachedArgs>([](const CNChildResolver& r,
                                          const std::shared_ptr<const DevicesLimitReachedArgs>& c,
                                          const Context& context) {
            // Only the link goes in, typed as QString, so the definition has to look for a plain
            // string and not for the configuration class.
            Parameters p;
            p.add<ComponentContext>(context);
            p.addValue<QString>(c->link);
            return std::static_pointer_cast<QObject>(r.get<common::auth::DevicesLimitReachedVM>(std::move(p)));
        }),
        registryPopUp<DeviceSignOutArgs, ui::auth::DeviceSignOutVM>(),
        registryPopUp<ShareInstructionsArgs, ui::share::ShareInstructionsVM>(),
        registryPopUp<LogoutArgs, ui::account::LogoutVM>(),
        contextOnlyPopUp<HasAccountArgs, common::auth::HasAccountVM>(),
        contextOnlyPopUp<SupportNewMessageArgs, ui::support::SupportNewMessageVM>(),
        inPlacePopUp<SystemExtensionNotGrantedArgs>(
            [](const SimplePopUps& s, const auto&) { return s.systemExtensionNotGranted(); }),
        inPlacePopUp<HelperStoppedArgs>([](const SimplePopUps& s, const auto&) { return s.helperStopped(); }),
        registryPopUp<EmailSupportArgs, ui::menu::EmailSupportVM>(),
        // The channel's pop-up closes the root's pop-up slot, whatever it shows by then.
        popUp<AppSocialMediaArgs>([](const CNChildResolver& r, const std::shared_ptr<const AppSocialMediaArgs>& c,
                                     const Context&) {
            const auto& k = r.collaborators();
            // The weak pointer keeps the pop-up's model from holding the navigator alive. Once the
            // navigator is gone, dismissing does nothing.
            common::presentation::Callback dismiss([navigator = std::weak_ptr<TanvexNavigator>(k.navigator)] {
                if (auto n = navigator.lock()) {
                    n->dismissPopUp();
                }
            });
            return std::static_pointer_cast<QObject>(
                ui::menu::makeAppSocialMediaVM(c->media, std::move(dismiss), k.browser, k.appUtils, k.snackBarManager));
        }),
        // The warning answers the questionnaire level that asked for it: the one nearest the top.
        popUp<SupportQuestionnaireOtherOptionWarningArgs>([](const CNChildResolver& r, const auto&, const Context&) {
            // The questionnaire is looked up when the warning is made, not when it is answered.
            // With two questionnaire levels on the stack the upper one is taken, even if another
            // screen lies above it. With none, topOfStack throws std::logic_error and no warning
            // is made.
            return std::static_pointer_cast<QObject>(
                InPlacePopUp::of(r.simplePopUps().supportQuestionnaireOtherOptionWarning(
                    r.topOfStack<ui::support::SupportQuestionnaireVM>())));
        }),
    };
    return rows;
}

// Picks out what the in-place builders need and shares ownership of it. The menu controller and
// the remote-action navigator are left out, as they go to registry requests through appendShared.
SimplePopUps::Collaborators simplePopUpsOf(const CNChildResolver::Collaborators& c)
{
    SimplePopUps::Collaborators s;
    s.navigator = c.navigator;
    s.browser = c.browser;
    s.configStore = c.configStore;
    s.appUtils = c.appUtils;
    s.snackBar = c.snackBarManager;
    s.mainArgsProvider = c.mainArgsProvider;
    // The one value that does not come from the collaborators; it is read once, when the resolver
    // is constructed.
    s.platform = common::utils::platform();
    s.helperActivation = c.helperActivation;
    return s;
}

} // namespace

// m_simplePopUps is built from m_c and not from the parameter, which has been moved from by then.
// This needs m_c to stay declared before m_simplePopUps in the class, because members are
// initialised in declaration order.
CNChildResolver::CNChildResolver(Collaborators collaborators)
    : m_c(std::move(collaborators)), m_simplePopUps(simplePopUpsOf(m_c))
{
}

// Called by get() on its own copy of the parameters, after the row has added its values. Putting
// these first would change the order that each request carries.
void CNChildResolver::appendShared(Parameters& params) const
{
    params.add<TanvexNavigator>(m_c.navigator);
    params.add<ui::menu::MenuController::Lazy>(m_c.menuController);
    params.add<RemoteActionNavigator>(m_c.remoteActionNavigator);
}

// The configuration is dereferenced straight away, so it must not be null. The context is passed
// on to the row as it is.
std::shared_ptr<QObject> CNChildResolver::resolveScreen(const std::shared_ptr<const ScreenVMArgs>& configuration,
                                                        std::shared_ptr<ComponentContext> context)
{
    for (const auto& row : screenRows()) {
        if (row.matches(*configuration)) {
            return row.make(*this, configuration, context);
        }
    }
    // Reached only when no row accepts the class, before any view model is made. The text names
    // the configuration, which points to the row to add.
    throw std::logic_error("No view model for the screen " + configuration->toString().toStdString());
}

std::shared_ptr<QObject> CNChildResolver::resolvePopUp(const std::shared_ptr<const PopUpVMArgs>& configuration,
                                                       std::shared_ptr<ComponentContext> context)
{
    // Back closes a pop-up that a tap beside it would close, and is used up by any other.
    auto back = std::make_shared<common::component::BackCallback>(
        [navigator = std::weak_ptr<TanvexNavigator>(m_c.navigator), dismissable = configuration->outsideDismissable()] {
            // `dismissable` was copied when the pop-up was resolved, so the configuration is not
            // asked again. When it is false the callback still runs and does nothing, which is
            // what uses up the press.
            if (auto n = navigator.lock(); n && dismissable) {
                n->dismissPopUp();
            }
        });
    // Registered before the row runs, so anything the view model registers on the same context
    // comes after it. It also stays registered when no row matches or the row throws, so a context
    // belongs to one attempt.
    context->backHandler()->registerCallback(back);
    for (const auto& row : popUpRows()) {
        if (row.matches(*configuration)) {
            return row.make(*this, configuration, context);
        }
    }
    throw std::logic_error("No view model for the pop-up " + configuration->toString().toStdString());
}

std::shared_ptr<QObject> CNChildResolver::resolveModal(const std::shared_ptr<const ModalVMArgs>&,
                                                       std::shared_ptr<ComponentContext>)
{
    // Neither argument matters: each call gives a fresh empty model, and CNChildUIProvider
    // likewise has no content for modals.
    return std::make_shared<EmptyModalVM>();
}

} // namespace tanvex::app::root
