/*
 * Test doubles here turn what an auth flow does into plain strings and counters, and the bed wires
 * them together. Navigator calls pass through one recording step that appends a line and then runs
 * the test's hook, so a test can compare the order of calls as a list. Configuration reads give
 * fixed values, apart from links looked up in a map the test fills. The bed installs the shared
 * identity, builds analytics and snackbars, and resumes the lifecycle before making the context;
 * its destructor puts the preview identity back.
 */
#include "common/presentation/auth/testing/AuthTesting.h"

#include "common/core/cache/settings/PropertyUtils.h"
#include "common/core/utils/Platform.h"
#include "common/presentation/icons/AppVectorIcons.h"

namespace tanvex::common::auth::testing {

namespace {

// Wraps one value as a setting: the flow emits it, a read returns it, and a write completes but
// drops its argument, so later reads still see the first value. Callers passing `{}` or
// `std::nullopt` must name T, since the compiler can't deduce the intended type from them.
template <class T>
settings::ReadWriteSettingsPropertyPtr<T> constant(T value)
{
    return settings::rwSettingsEntry<T>([value]() { return coroutines::flowOf<T>({value}); },
                                        [value]() -> coroutines::Task<T> { co_return value; },
                                        [](T) -> coroutines::Task<void> { co_return; });
}

QString deviceText(const account::AccountModel::DeviceModel& d)
{
    // Device `d1` of type `tv` named `Hall` reads `d1/tv/Hall`, or `d1/tv/Hall/out` when its
    // logout status is set.
    return d.deviceId + u'/' + d.deviceType + u'/' + d.deviceName +
           (d.logoutStatus ? QStringLiteral("/out") : QString());
}

} // namespace

// --- navigator ---

void RecordingAuthNavigator::record(const QString& call)
{
    // The call is stored before the hook runs, so a hook that reads `calls` finds the current call
    // last. The hook runs inside the navigator call, which lets a test tear things down before the
    // flow gets control back.
    calls.append(call);
    if (onCall) {
        onCall(call);
    }
}

coroutines::Task<void> RecordingAuthNavigator::goToSignIn(account::AuthMethod method)
{
    record(QStringLiteral("goToSignIn(") + account::toString(method) + u')');
    co_return;
}

coroutines::Task<void> RecordingAuthNavigator::goToSignIn()
{
    // The empty parentheses are part of the text that tests compare, and they keep this entry
    // apart from the overload that names a method.
    record(QStringLiteral("goToSignIn()"));
    co_return;
}

coroutines::Task<void> RecordingAuthNavigator::goToSignUp()
{
    record(QStringLiteral("goToSignUp"));
    co_return;
}

void RecordingAuthNavigator::goToRestore(account::AuthMethod method)
{
    record(QStringLiteral("goToRestore(") + account::toString(method) + u')');
}

void RecordingAuthNavigator::showDevicesLimitReachedPopUp(const QString& webSignInLink)
{
    record(QStringLiteral("showDevicesLimitReachedPopUp(") + webSignInLink + u')');
}

void RecordingAuthNavigator::showDevicesLimitReachedPopUp(const QString& webSignInLink,
                                                          const QList<account::AccountModel::DeviceModel>& devices,
                                                          const std::optional<QString>& token)
{
    QStringList rows;
    for (const auto& d : devices) {
        rows.append(deviceText(d));
    }
    // Link `L`, one logged-out device and no token give `showDevicesLimitReachedPopUp(L,
    // [d1/tv/Hall/out], null)`. An empty device list still writes `[]`, so the entry differs from
    // that of the overload with the link alone.
    record(QStringLiteral("showDevicesLimitReachedPopUp(") + webSignInLink + QStringLiteral(", [") +
           rows.join(QStringLiteral(", ")) + QStringLiteral("], ") + token.value_or(QStringLiteral("null")) + u')');
}

coroutines::Task<void> RecordingAuthNavigator::retrySignIn()
{
    record(QStringLiteral("retrySignIn"));
    co_return;
}

void RecordingAuthNavigator::showSuccessfulRestorationPopUp(account::AuthMethod method)
{
    record(QStringLiteral("showSuccessfulRestorationPopUp(") + account::toString(method) + u')');
}

void RecordingAuthNavigator::showAuthSuccessPopUp(const AuthFlowDependencies::SuccessPopUpData& data)
{
    record(QStringLiteral("showAuthSuccessPopUp(") + data.toString() + u')');
}

coroutines::Task<void> RecordingAuthNavigator::confirmPendingSignUp()
{
    record(QStringLiteral("confirmPendingSignUp"));
    co_return;
}

presentation::ToolbarAction CountingToolbar::back()
{
    ++backs;
    // The callback holds a plain pointer to this toolbar, so the toolbar must outlive the actions
    // it hands out. `backs` has already grown when the button is made; `presses` grows when the
    // callback runs.
    return presentation::ToolbarAction(images::ImageData(icons::imageData(icons::AppVectorIcons::Back)),
                                       presentation::Callback([this] { presses.append(QStringLiteral("back")); }));
}

presentation::ToolbarAction CountingToolbar::support()
{
    ++supports;
    return presentation::ToolbarAction(images::ImageData(icons::imageData(icons::AppVectorIcons::Support)),
                                       presentation::Callback([this] { presses.append(QStringLiteral("support")); }));
}

// --- configuration ---

using Cfg = remote_config::ConfigStore;

Cfg::MutableProperty<std::optional<QString>> FakeConfigStore::appCastUrl() const
{
    return constant<std::optional<QString>>(std::nullopt);
}
Cfg::Property<remote_config::AppLinks> FakeConfigStore::appLinks() const
{
    return constant<remote_config::AppLinks>({});
}
Cfg::Property<QList<remote_config::BannerModel>> FakeConfigStore::banners() const
{
    return constant<QList<remote_config::BannerModel>>({});
}
Cfg::Property<std::optional<remote_config::InAppUpdateModel>> FakeConfigStore::inAppUpdate() const
{
    return constant<std::optional<remote_config::InAppUpdateModel>>(std::nullopt);
}
Cfg::MutableProperty<std::optional<remote_config::MainCohort>> FakeConfigStore::mainCohort() const
{
    return constant<std::optional<remote_config::MainCohort>>(std::nullopt);
}
Cfg::Property<QList<remote_config::MenuExtraOptionModel>> FakeConfigStore::menuExtraOptions() const
{
    return constant<QList<remote_config::MenuExtraOptionModel>>({});
}
Cfg::Property<utils::OverrideImages> FakeConfigStore::overrideImages() const
{
    return constant<utils::OverrideImages>({});
}
Cfg::Property<remote_config::LocalizedMap> FakeConfigStore::overrideStrings() const
{
    return constant<remote_config::LocalizedMap>({});
}
Cfg::Property<QStringList> FakeConfigStore::remoteImages() const
{
    return constant<QStringList>({});
}
Cfg::Property<bool> FakeConfigStore::white() const
{
    return constant<bool>(false);
}
coroutines::Task<std::optional<QString>> FakeConfigStore::appLink(QString key) const
{
    // An unknown key gives no value, while a key stored with an empty string gives a value that is
    // present but empty, so a test can set up both cases.
    const auto it = links.constFind(key);
    co_return it == links.constEnd() ? std::nullopt : std::optional<QString>(*it);
}
coroutines::Task<QStringList> FakeConfigStore::getApiDomains()
{
    co_return QStringList{};
}
coroutines::Task<QStringList> FakeConfigStore::getApiDomainsMtls()
{
    co_return QStringList{};
}
coroutines::Task<QStringList> FakeConfigStore::getTrackingDomains() const
{
    co_return QStringList{};
}
coroutines::Task<bool> FakeConfigStore::isAutoRegistrationEnabled() const
{
    co_return false;
}
coroutines::Task<remote_config::StringMap> FakeConfigStore::metricParams() const
{
    co_return remote_config::StringMap{};
}
coroutines::Task<remote_config::SupportModel> FakeConfigStore::support() const
{
    co_return remote_config::SupportModel::Default();
}

// --- support, texts, identity ---

coroutines::Task<void> CountingSupportNavigator::navigateToSupport(std::optional<questionnaire::SupportQuestionRequest>)
{
    // Just this route is counted, and the request is dropped. The affiliate, ticket and email
    // routes finish without a trace, so `opened == 0` says nothing about them.
    ++opened;
    co_return;
}
coroutines::Task<void> CountingSupportNavigator::navigateToAffiliateSupport()
{
    co_return;
}
coroutines::Task<void> CountingSupportNavigator::createAndOpenNewTicket(QStringList, std::optional<QString>)
{
    co_return;
}
coroutines::Task<void> CountingSupportNavigator::openEmailSupport()
{
    co_return;
}
coroutines::Task<QString> CountingSupportNavigator::supportSubject()
{
    co_return QString();
}

coroutines::Task<bool> FixedLocale::isChinese()
{
    co_return false;
}
coroutines::Task<QString> FixedLocale::currentLocale()
{
    co_return m_code.value();
}
coroutines::Task<QString> FixedLocale::currentRegion()
{
    co_return QStringLiteral("gb");
}
coroutines::Task<void> FixedLocale::setLocale(QString)
{
    co_return;
}
coroutines::Task<void> FixedLocale::setRegion(QString)
{
    co_return;
}

coroutines::Task<Result<QString>> KeyTexts::readText(std::optional<text::TextData> text)
{
    // A missing text is a success with an empty string, not an error, so a caller's failure path
    // is not reached through this reader.
    co_return text ? text::toString(*text) : QString();
}

utils::ConfigScheme TvIdentity::configScheme() const
{
    return utils::LegacyConfigScheme{QStringLiteral("tv")};
}

// --- the bed ---

AuthTestBed::AuthTestBed(std::shared_ptr<const utils::AppIdentity> identity)
{
    // The identity goes in first because the next line reads `identityPtr()` to build the
    // analytics; in the other order they would get whatever identity was installed before.
    utils::setIdentity(identity ? std::move(identity) : utils::AppIdentityPreview::instance());
    tracking = std::make_shared<const tracking::UserActionAnalytics>(analytics, utils::identityPtr());
    snackBar = std::make_shared<presentation::SnackBarManager>(std::make_shared<FixedLocale>(),
                                                               std::make_shared<KeyTexts>(), m_snackScope);
    lifecycle->onResume();
    context = std::make_shared<component::DefaultComponentContext>(lifecycle);
}

AuthTestBed::~AuthTestBed()
{
    // Cancelling here ends the snackbar work while the manager and the clock still exist: members
    // are destroyed after this body, and the clock's base class after them. Restoring the preview
    // identity keeps a custom one, such as a television, out of the next test.
    m_snackScope.cancel();
    utils::setIdentity(utils::AppIdentityPreview::instance());
}

void AuthTestBed::advance(qint64 ms)
{
    // Ready work runs first, so that a delay it starts is measured from the present moment. A
    // coroutine about to wait 300 ms then falls due within `advance(300)`; otherwise it would
    // begin waiting after the clock had moved. The second settle runs what the move made due.
    settle();
    clock->advanceBy(ms);
    settle();
}

QStringList AuthTestBed::events() const
{
    QStringList out;
    for (const auto& e : analytics->table(QStringLiteral("UserAction"))) {
        QString line = e.trackingValues.value(QStringLiteral("actionGroup")) + u'/' +
                       e.trackingValues.value(QStringLiteral("action"));
        const QString error = e.trackingValues.value(QStringLiteral("error"));
        if (!error.isEmpty()) {
            line += QStringLiteral("{error=") + error + u'}';
        }
        out.append(line);
    }
    return out;
}

QString AuthTestBed::shownSnackBar() const
{
    const auto shown = snackBar->message().value();
    if (!shown) {
        return QStringLiteral("-");
    }
    // Types other than Error and Success read as `Info`. A success with the text `saved` shown for
    // 3000 ms gives `Success: saved 3000`, so a changed duration fails a comparison too.
    const QString type = shown->type == presentation::SnackBarInfo::Error     ? QStringLiteral("Error")
                         : shown->type == presentation::SnackBarInfo::Success ? QStringLiteral("Success")
                                                                              : QStringLiteral("Info");
    return type + QStringLiteral(": ") + text::toString(shown->text) + u' ' + QString::number(shown->durationMs());
}

account::AccountModelPtr accountWith(const QString& email, bool sample,
                                     QList<account::AccountModel::DeviceModel> devices)
{
    account::UserModel user;
    // With `sample` set, `email` is ignored and the address is built on the model's own sample
    // domain, so it follows a change of that domain.
    user.email = sample ? QStringLiteral("d3adb33f@") + account::AccountModel::defaultSampleMailDomain() : email;
    user.password = QStringLiteral("pw");
    return std::make_shared<const account::AccountModel>(user, std::nullopt,
                                                         QList<account::AccountModel::ServerPurchaseModel>{},
                                                         std::nullopt, std::nullopt, std::move(devices), false,
                                                         QStringLiteral("token"));
}

} // namespace tanvex::common::auth::testing
