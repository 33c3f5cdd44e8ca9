/*
 * Chooses the QML component that draws a view model, together with the properties the component
 * starts with. Stack screens and pop-ups have a table each, and firstMatch takes the first row
 * that accepts the object and lets it build the content. Most rows go by the view model's C++
 * class; pop-ups built in place all share the class InPlacePopUp, so their rows go by the record
 * inside. The rows see the provider only to reach the other flavour's components. An object
 * without a row gets empty content, not an exception.
 */
#include "app/root/CNChildUIProvider.h"

#include "app/navigation/popup/PopUpRecords.h"
#include "app/root/InPlacePopUp.h"
#include "app/ui/account/account/viewmodels/AccountVM.h"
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
#include "common/presentation/auth/device_limit/DevicesLimitReached.h"
#include "common/presentation/auth/has_login/HasAccount.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/Platform.h"
#include "common/presentation/auth/viewmodels/AuthVM.h"

#include <functional>
#include <vector>

namespace tanvex::app::root {

namespace {

using navigation::CantGoToSupportVM;
using navigation::ReconnectReminder;
using navigation::Success;

struct Row {
    // Tests an object that firstMatch has already found to be non-null.
    std::function<bool(QObject*)> matches;
    // Runs only after matches returned true for the same object, so it may cast without checking.
    std::function<ChildContent(const CNChildUIProvider&, QObject*)> content;
};

// A view model that is a VM, drawn by the component at `source` with the view model as `vm`.
template <class VM>
Row viewModel(const char* source)
{
    // Accepts subclasses as well. A dynamic cast needs no Q_OBJECT macro in VM, which a
    // qobject_cast would.
    return {[](QObject* vm) { return dynamic_cast<VM*>(vm) != nullptr; },
            [source](const CNChildUIProvider&, QObject* vm) {
                // The row keeps the bare `source` pointer for as long as the static table lives,
                // so it has to be a string literal. The view model goes in as a QObject pointer
                // without ownership; someone else must keep it alive while it is drawn.
                return ChildContent::of(QString::fromLatin1(source), QVariant::fromValue(vm));
            }};
}

// A pop-up built in place whose record is an M, drawn by `source` with the record as `vm`.
template <class M>
Row record(const char* source)
{
    // Two tests in this order: the object has to be a wrapper before it can be asked for its
    // record, as the cast gives null for an ordinary view model.
    return {[](QObject* vm) {
                auto* popUp = qobject_cast<InPlacePopUp*>(vm);
                return popUp && popUp->holds<M>();
            },
            [source](const CNChildUIProvider&, QObject* vm) {
                // QML gets the record itself and not the wrapper, so bindings on `vm` read the
                // record's properties directly. The cast needs no null test because matches has
                // made it.
                return ChildContent::of(QString::fromLatin1(source), qobject_cast<InPlacePopUp*>(vm)->model());
            }};
}

// A view model that is a VM, drawn by `tv` on a television and by `source` elsewhere (the
// identity is read when the component is chosen).
template <class VM>
Row viewModelOrTv(const char* source, const char* tv)
{
    // The row matches on both kinds of device; only the choice of component depends on the
    // television.
    return {[](QObject* vm) { return dynamic_cast<VM*>(vm) != nullptr; },
            [source, tv](const CNChildUIProvider&, QObject* vm) {
                // Read here and not in the row's constructor function, because the table is built
                // once and would otherwise keep the first answer for the rest of the process.
                const bool onTv = common::utils::identity().isTv();
                return ChildContent::of(QString::fromLatin1(onTv ? tv : source), QVariant::fromValue(vm));
            }};
}

// Order counts: the AuthVM row, for one, catches every class derived from AuthVM, so a row for a
// special form among them has to stand above it.
ChildContent firstMatch(const std::vector<Row>& rows, const CNChildUIProvider& provider, QObject* vm)
{
    if (!vm) {
        return {};
    }
    for (const auto& row : rows) {
        if (row.matches(vm)) {
            return row.content(provider, vm);
        }
    }
    // Differs from CNChildResolver, which throws for an unknown configuration: a class forgotten
    // here shows up as empty content only.
    return {};
}

// Rows for what can lie on the screen stack. Pop-up view models are absent, so LogoutVM, for
// example, gets empty content from this table.
const std::vector<Row>& stackRows()
{
    // Built at the first call and shared by all providers, which is why the provider is an
    // argument of the rows and not captured.
    static const std::vector<Row> rows{
        // The splash of this flavour, or the other flavour's (its provider's own).
        {[](QObject* vm) { return dynamic_cast<ui::splash::SplashVM*>(vm) != nullptr; },
         [](const CNChildUIProvider& p, QObject* vm) {
             // One view model class serves both splashes, so the class test alone cannot decide
             // and the object is asked as well. The static cast rests on the test just above.
             if (static_cast<ui::splash::SplashVM*>(vm)->isOtherFlavour()) {
                 // The property map is empty: the splash component is given no `vm`, unlike the
                 // other rows.
                 return ChildContent{p.wwRootUIProvider()->splashScreen(), {}};
             }
             return ChildContent{QUrl(QStringLiteral("qrc:/qt/qml/Tanvex/Ui/Splash/SplashScreen.qml")), {}};
         }},
        {[](QObject* vm) { return dynamic_cast<WWRootVM*>(vm) != nullptr; },
         [](const CNChildUIProvider& p, QObject* vm) {
             // The address comes from the other flavour's provider, so ChildContent::of, which
             // takes a string, is not used; the property keeps the same name `vm`.
             return ChildContent{p.wwRootUIProvider()->rootUI(), {{QStringLiteral("vm"), QVariant::fromValue(vm)}}};
         }},
        viewModel<ui::account::AccountVM>("qrc:/qt/qml/Tanvex/Ui/Account/Account/AccountScreen.qml"),
        // Every sign-in, sign-up, restore and change-credential form.
        viewModelOrTv<common::auth::AuthVM>("qrc:/qt/qml/Tanvex/Ui/Auth/register/AuthScreen.qml",
                                            "qrc:/qt/qml/Tanvex/Ui/Tv/TVAuthScreen.qml"),
        viewModel<ui::account::DevicesVM>("qrc:/qt/qml/Tanvex/Ui/Account/Devices/DevicesScreen.qml"),
        viewModelOrTv<ui::servers::ServerCountriesVM>(
            "qrc:/qt/qml/Tanvex/Ui/Servers/Countries/ServerCountriesScreen.qml",
            "qrc:/qt/qml/Tanvex/Ui/Tv/TVServerCountriesScreen.qml"),
        viewModelOrTv<ui::servers::CountryServersVM>(
            "qrc:/qt/qml/Tanvex/Ui/Servers/CountryServers/CountryServersScreen.qml",
            "qrc:/qt/qml/Tanvex/Ui/Tv/TVCountryServersScreen.qml"),
        viewModelOrTv<ui::vpn::VPNVM>("qrc:/qt/qml/Tanvex/Ui/Vpn/VPNScreen.qml",
                                      "qrc:/qt/qml/Tanvex/Ui/Tv/TVMainScreen.qml"),
        viewModel<ui::servers::PersonalServersVM>(
            "qrc:/qt/qml/Tanvex/Ui/Servers/PersonalServers/PersonalServersScreen.qml"),
        viewModel<ui::websites::WebsitesVM>("qrc:/qt/qml/Tanvex/Ui/Websites/WebsitesScreen.qml"),
        viewModel<ui::other_platforms::OtherPlatformsVM>(
            "qrc:/qt/qml/Tanvex/Ui/OtherPlatforms/OtherPlatformsScreen.qml"),
        viewModel<ui::settings::SettingsVM>("qrc:/qt/qml/Tanvex/Ui/Settings/SettingsScreen.qml"),
        viewModel<ui::faq::FaqVM>("qrc:/qt/qml/Tanvex/Ui/Faq/FaqScreen.qml"),
        viewModel<ui::support::SupportQuestionnaireVM>(
            "qrc:/qt/qml/Tanvex/App/Ui/Support/Questionnaire/SupportQuestionnaireScreen.qml"),
        viewModel<ui::share::ShareVM>("qrc:/qt/qml/Tanvex/Ui/Share/ShareScreen.qml"),
    };
    return rows;
}

// Rows for the pop-up slot. Both kinds of row are mixed here: view models from the registry are
// told apart by class, in-place ones by record type.
const std::vector<Row>& popUpRows()
{
    static const std::vector<Row> rows{
        record<Success>("qrc:/qt/qml/Tanvex/App/Widgets/SuccessPopUp.qml"),
        record<ReconnectReminder>("qrc:/qt/qml/Tanvex/App/Widgets/ReconnectReminderPopUp.qml"),
        record<navigation::RestorationSuccessfulVM>(
            "qrc:/qt/qml/Tanvex/Ui/Auth/restoration_success/RestorationSuccessfulPopUp.qml"),
        viewModelOrTv<common::auth::DevicesLimitReachedVM>(
            "qrc:/qt/qml/Tanvex/Ui/Auth/devices_limit/DevicesLimitReachedPopUp.qml",
            "qrc:/qt/qml/Tanvex/Ui/Tv/TVDevicesLimitPopUp.qml"),
        viewModel<ui::auth::DeviceSignOutVM>("qrc:/qt/qml/Tanvex/Ui/Auth/devices_limit/DeviceSignOutPopUp.qml"),
        record<navigation::QR>("qrc:/qt/qml/Tanvex/Ui/Share/ShareLinkQRPopUp.qml"),
        viewModel<ui::share::ShareInstructionsVM>(
            "qrc:/qt/qml/Tanvex/Ui/Share/Instructions/ShareInstructionsPopUp.qml"),
        viewModel<NoInternetVM>("qrc:/qt/qml/Tanvex/App/Widgets/NoInternetPopUp.qml"),
        record<navigation::AlwaysOnVPNBlockingVM>("qrc:/qt/qml/Tanvex/Ui/Vpn/AlwaysOnVPNBlockingPopUp.qml"),
        record<navigation::PermissionDeniedPopUpVM>("qrc:/qt/qml/Tanvex/Ui/Vpn/PermissionDeniedPopUp.qml"),
        viewModel<ui::account::LogoutVM>("qrc:/qt/qml/Tanvex/Ui/Account/Logout/LogoutPopUp.qml"),
        viewModel<common::auth::HasAccountVM>("qrc:/qt/qml/Tanvex/Ui/Auth/has_login/HasAccountPopUp.qml"),
        viewModel<ui::support::SupportNewMessageVM>(
            "qrc:/qt/qml/Tanvex/App/Ui/Support/NewMessage/SupportNewMessagePopUp.qml"),
        record<CantGoToSupportVM>("qrc:/qt/qml/Tanvex/App/Widgets/CantGoToSupportPopUp.qml"),
        record<navigation::SystemExtensionNotGrantedVM>(
            "qrc:/qt/qml/Tanvex/Ui/Vpn/Popups/SystemExtensionNotGrantedPopUp.qml"),
        viewModel<ui::menu::EmailSupportVM>("qrc:/qt/qml/Tanvex/Ui/Menu/EmailSupport/EmailSupportPopUp.qml"),
        viewModel<ui::menu::AppSocialMediaVM>("qrc:/qt/qml/Tanvex/Ui/Menu/Social/AppSocialMediaPopUp.qml"),
        // The warning is drawn over the questionnaire level it answers, which it is given as `vm`.
        {[](QObject* vm) {
             // Written out by hand because the record helper would pass the record itself as `vm`,
             // while this component needs the questionnaire that the record points to.
             auto* popUp = qobject_cast<InPlacePopUp*>(vm);
             return popUp && popUp->holds<navigation::SupportQuestionnaireOtherOptionWarningPopUpVM>();
         },
         [](const CNChildUIProvider&, QObject* vm) {
             // Takes the typed record out of the wrapper; matches has checked both the wrapper and
             // the record type.
             const auto record =
                 qobject_cast<InPlacePopUp*>(vm)->as<navigation::SupportQuestionnaireOtherOptionWarningPopUpVM>();
             return ChildContent::of(
                 QStringLiteral(
                     "qrc:/qt/qml/Tanvex/App/Ui/Support/Questionnaire/SupportQuestionnaireOtherOptionWarningPopUp.qml"),
                 QVariant::fromValue(static_cast<QObject*>(record->vm().get())));
         }},
        // The update prompt by its method.
        {[](QObject* vm) { return dynamic_cast<UpdateVM*>(vm) != nullptr; },
         [](const CNChildUIProvider&, QObject* vm) {
             // Asked each time content is requested, so the choice follows the state of the view
             // model at that moment and is not tied to the row.
             const bool force = static_cast<UpdateVM*>(vm)->isForce();
             return ChildContent::of(force ? QStringLiteral(
                                                 "qrc:/qt/qml/Tanvex/Ui/Main/PopUps/Update/ForceUpdatePopUp.qml")
                                           : QStringLiteral(
                                                 "qrc:/qt/qml/Tanvex/Ui/Main/PopUps/Update/RegularUpdatePopUp.qml"),
                                     QVariant::fromValue(vm));
         }},
    };
    return rows;
}

} // namespace

// Keeps the property name in one place: components drawn through it have to declare a property
// called exactly `vm`.
ChildContent ChildContent::of(const QString& source, const QVariant& vm)
{
    return ChildContent{QUrl(source), {{QStringLiteral("vm"), vm}}};
}

// The provider is dereferenced without a test by the rows for the other flavour's splash and for
// WWRootVM, so it must not be null when one of those is shown.
CNChildUIProvider::CNChildUIProvider(std::shared_ptr<WWRootUIProvider> wwRootUIProvider, QObject* parent)
    : ChildUIProvider(parent), m_wwRootUIProvider(std::move(wwRootUIProvider))
{
}

ChildContent CNChildUIProvider::modalContent(QObject*) const
{
    // Empty whatever the object is, in step with the empty model that the resolver makes for each
    // modal.
    return {};
}

ChildContent CNChildUIProvider::popUpContent(QObject* vm) const
{
    // The caller has to know which slot the object is for, since the two tables are not searched
    // in turn.
    return firstMatch(popUpRows(), *this, vm);
}

ChildContent CNChildUIProvider::stackContent(QObject* vm) const
{
    return firstMatch(stackRows(), *this, vm);
}

} // namespace tanvex::app::root
