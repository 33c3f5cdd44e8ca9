/*
 * Sets up the surroundings of the account screens for tests: fakes, a navigation harness and a
 * virtual clock. The fake repository keeps the account in one observable value, and a successful
 * sign-out changes that value, so screens that follow the account see the result as they would in
 * the application. The bed builds the parts in order of dependence, records the snackbars shown
 * and offers helpers to move time and read results. The identity and the registry are
 * process-wide, so beds are to be used one after another.
 */
#include "app/ui/account/testing/AccountScreensTesting.h"

#include "app/navigation/screen/args/MenuArgs.h"
#include "app/ui/account/change_language/viewmodels/ChangeLanguageVMImpl.h"
#include "app/ui/account/testing/AccountTexts.h"
#include "common/core/app/App.h"
#include "common/core/cache/settings/ObservableSettings.h"
#include "common/core/cache/settings/PropertyUtils.h"
#include "common/core/cache/settings/SettingsStoreImpl.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/di/Registry.h"
#include "common/core/utils/Platform.h"

#include <stdexcept>

namespace tanvex::app::ui::account::testing {

using common::account::AccountModel;
using common::account::AccountModelPtr;

namespace {

// The answer of repository calls that have no behaviour here. It is a failure, not an exception,
// so a screen that makes such a call by mistake goes down its error path.
co::Task<Result<void>> unsupported()
{
    co_return common::failure(common::ErrorKind::Unsupported, QStringLiteral("not used here"));
}

// Fixed values, except for the television flag that the tests vary.
class TestIdentity final : public common::utils::AppIdentity {
public:
    explicit TestIdentity(bool tv) : m_tv(tv) {}
    [[nodiscard]] qint32 analyticsProjectId() const override { return 1; }
    [[nodiscard]] QString appName() const override { return QStringLiteral("Tanvex"); }
    [[nodiscard]] QString appTitle() const override { return QStringLiteral("tanvex"); }
    [[nodiscard]] QString applicationVersion() const override { return QStringLiteral("1.0.0"); }
    [[nodiscard]] QString configAuthorizationKey() const override { return QStringLiteral("key"); }
    [[nodiscard]] common::utils::ConfigScheme configScheme() const override
    {
        return common::utils::StandardConfigScheme{};
    }
    [[nodiscard]] common::utils::Platform platform() const override { return common::utils::Platform::MacOS; }
    [[nodiscard]] QString versionSuffix() const override { return QStringLiteral("zem"); }
    [[nodiscard]] bool isTv() const override { return m_tv; }

private:
    bool m_tv;
};

// The account with the device `id` marked signed out.
AccountModelPtr withDeviceSignedOut(const AccountModelPtr& account, const QString& id)
{
    // The account is shared and const, so a changed copy is made. The device stays in the list
    // with its status set, which leaves it to the screen to drop the row. An unknown id gives an
    // account with the same devices.
    QList<AccountModel::DeviceModel> devices = account->devices;
    for (auto& device : devices) {
        if (device.deviceId == id) {
            device.logoutStatus = true;
        }
    }
    return std::make_shared<const AccountModel>(account->user, account->inviteCode, account->personalServers,
                                                account->radiusPassword, account->radiusLogin, devices,
                                                account->isBanned, account->token);
}

// Cuts the arguments off a printed configuration: "SignInArgs(x)" gives "SignInArgs", and a text
// without a parenthesis comes back whole.
QString className(const QString& text)
{
    const auto paren = text.indexOf(u'(');
    return paren < 0 ? text : text.left(paren);
}

} // namespace

void useIdentity(bool tv)
{
    common::utils::setIdentity(std::make_shared<TestIdentity>(tv));
}

// --- AccountsFake ---

common::settings::ReadSettingsPropertyPtr<common::account::AccessTier> AccountsFake::accessTier() const
{
    // The lambdas hold `state` and not `this`, so the property does not depend on the life of the
    // fake. This counts on copies of `current` sharing one value; otherwise later changes would
    // not reach the property.
    auto state = current;
    return common::settings::rSettingsEntry<common::account::AccessTier>(
        [state]() { return co::map(state.asStateFlow().asFlow(), &common::account::tier); },
        [state]() -> co::Task<common::account::AccessTier> { co_return common::account::tier(state.value()); });
}

common::settings::ReadSettingsPropertyPtr<AccountModelPtr> AccountsFake::account() const
{
    // Held in the same way as in accessTier(). Having no account is delivered as a null value,
    // which followers have to expect.
    auto state = current;
    return common::settings::rSettingsEntry<AccountModelPtr>([state]() { return state.asStateFlow().asFlow(); },
                                                             [state]() -> co::Task<AccountModelPtr> {
                                                                 co_return state.value();
                                                             });
}

co::SharedFlow<common::text::TextData> AccountsFake::remoteLogouts() const
{
    return m_logouts.asSharedFlow();
}

co::Task<void> AccountsFake::awaitUserFetching()
{
    // There is no fetching to wait for: the account is whatever the test has set.
    co_return;
}
co::Task<Result<void>> AccountsFake::changeAccountData(QString, QString)
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::signUp(QString, QString, common::account::AuthMethod, bool)
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::changeEmail(QString)
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::changePassword(QString, QString)
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::changePhone(QString)
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::getAutoRegUser()
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::getUserByDeviceId()
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::getUserByToken(QString, bool)
{
    return unsupported();
}
co::Task<bool> AccountsFake::hadAccount()
{
    // Tells whether there is an account now, so it turns false after a successful logout().
    co_return current.value() != nullptr;
}
co::Task<Result<void>> AccountsFake::logoutDeviceWithToken(QString, QString)
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::refreshAccount()
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::regenerateInviteCode()
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::registerPromoCode(QString)
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::restoreEmail(QString)
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::restoreEmailSetPassword(QString, QString)
{
    return unsupported();
}
co::Task<Result<QString>> AccountsFake::restoreEmailVerifyCode(QString, QString)
{
    // Written out because unsupported() gives a Result<void>, and this call needs a
    // Result<QString>.
    co_return common::failure(common::ErrorKind::Unsupported, QStringLiteral("not used here"));
}
co::Task<Result<QString>> AccountsFake::restorePhone(QString)
{
    co_return common::failure(common::ErrorKind::Unsupported, QStringLiteral("not used here"));
}
co::Task<Result<void>> AccountsFake::restorePhoneNewPassword(QString, QString)
{
    return unsupported();
}
co::Task<Result<void>> AccountsFake::signIn(QString, QString, common::account::AuthMethod)
{
    return unsupported();
}

// Not a coroutine itself: the call is recorded at once, even when the answer then waits at the
// gate, fails or throws.
co::Task<Result<void>> AccountsFake::logout()
{
    calls.append(QStringLiteral("logout()"));
    return answer(this, &AccountsFake::logoutResult, [this] { current.setValue(nullptr); });
}

co::Task<Result<void>> AccountsFake::logoutDevice(QString id)
{
    calls.append(QStringLiteral("logoutDevice(%1)").arg(id));
    return answer(this, &AccountsFake::logoutDeviceResult, [this, id] {
        // Runs only when the answer succeeds, possibly long after the call; the account may have
        // gone by then.
        if (current.value()) {
            current.setValue(withDeviceSignedOut(current.value(), id));
        }
    });
}

// The common course of both sign-outs: wait at the gate if there is one, throw if told to, then
// give the prepared result and, on success, change the account. `self` has to outlive the task.
co::Task<Result<void>> AccountsFake::answer(AccountsFake* self, Result<void> AccountsFake::* result,
                                            std::function<void()> onSuccess)
{
    if (self->gate) {
        co_await self->gate();
    }
    if (self->throwing) {
        // Cleared before the throw, so one setting fails one call and the next call answers
        // normally.
        self->throwing = false;
        throw std::runtime_error("the account store failed");
    }
    // Read after the gate, so a test can still change the result while the call is waiting.
    const Result<void> answer = self->*result;
    if (answer) {
        onSuccess();
    }
    co_return answer;
}

// --- AccountScreensBed ---

AccountScreensBed::AccountScreensBed(bool tv)
{
    // Comes first because the analytics below take the identity when they are made.
    useIdentity(tv);
    store = std::make_shared<common::settings::SettingsStoreImpl>(
        std::make_shared<common::settings::ObservableSettings>(dir.filePath(QStringLiteral("settings.ini"))));
    analytics = std::make_shared<common::tracking::testing::FakeAnalyticsManager>();
    userActions = std::make_shared<common::tracking::UserActionAnalytics>(analytics, common::utils::identityPtr());
    accounts = std::make_shared<AccountsFake>();
    installation = std::make_shared<InstallationInfo>();
    locale = std::make_shared<navigation::testing::FakeLocaleManager>();
    appUtils = std::make_shared<navigation::testing::FakeAppUtils>();
    signUpArgs = std::make_shared<navigation::testing::FakeArgsProvider>();
    support = std::make_shared<navigation::testing::FakeSupportNavigator>();
    loading = std::make_shared<common::utils::LoadingIndicationManager>();
    // Made before the logger and the snackbar manager, which both get it.
    scope = std::make_unique<co::OwnedScope>();
    vpnLogger = std::make_shared<common::vpn::VPNLogger>(store, userActions, analytics, scope->scope());
    snackBars =
        std::make_shared<common::presentation::SnackBarManager>(locale,
                                                                std::make_shared<navigation::testing::FakeTextReader>(),
                                                                scope->scope());
    // Keeps every message as text, since the manager's own value moves on. The coroutine uses
    // `this`, so it must not outlive the bed.
    scope->scope().launch([this]() -> co::Task<void> {
        co_await snackBars->message().asFlow().collect(
            [this](const std::optional<common::presentation::SnackBarInfo>& m) {
                if (m) {
                    // Indexed by the value of the type, so the names have to stay in that order:
                    // type 2 gives "Error: " and the text. A new type needs its name here.
                    static const char* const types[] = {"Info", "Success", "Error"};
                    m_shown.append(QString::fromLatin1(types[m->type]) + QStringLiteral(": ") + english(m->text));
                }
            });
    });
    // The stack starts with one screen, which is why tests find "OtherPlatformsArgs" even when
    // nothing was opened.
    harness = std::make_unique<navigation::testing::RouteHarness>(
        std::vector<navigation::testing::RouteHarness::ScreenPtr>{navigation::OtherPlatformsArgs::instance()});
    lifecycle = std::make_shared<common::component::LifecycleRegistry>();
    context = std::make_shared<common::component::DefaultComponentContext>(lifecycle);
    lifecycle->onResume();

    // The registry makes the language switchers of the screens.
    auto module = common::di::Module::create([locales = locale](common::di::Module& m) {
        // Captures the locale manager and not the bed, because the registry is handed to the
        // process and may be asked later than the bed lives.
        m.factory<ChangeLanguageVM>([locales](common::di::Registry&, const common::di::Parameters& p) {
            // The product is registered under the abstract type, the one by which screens ask for
            // it.
            return std::static_pointer_cast<ChangeLanguageVM>(
                common::presentation::makeViewModel<ChangeLanguageVMImpl>(p.find<common::component::ComponentContext>(),
                                                                          p.find<navigation::ChangeLanguageArgs>(),
                                                                          locales));
        });
    });
    common::app::setKoinApp(common::di::Registry::start({module}));
    // Lets the snackbar collector start before a test shows its first message.
    settle();
}

// The lifecycle ends first, and settling lets the work that this stops finish while the objects it
// uses are still there. The scope is dropped in the body, before the members that its collector
// writes to are destroyed.
AccountScreensBed::~AccountScreensBed()
{
    lifecycle->onDestroy();
    settle();
    harness.reset();
    snackBars.reset();
    scope.reset();
}

QStringList AccountScreensBed::actionsSent() const
{
    QStringList out;
    for (const auto& event : analytics->table(QStringLiteral("UserAction"))) {
        out.append(event.trackingValues.value(u"action"));
    }
    return out;
}

// Oldest screen first: after a push the new one is last, as in "OtherPlatformsArgs", "SignInArgs".
QStringList AccountScreensBed::screens() const
{
    QStringList out;
    for (const auto& config : harness->configurations()) {
        out.append(className(config->toString()));
    }
    return out;
}

// "-" stands for no pop-up.
QString AccountScreensBed::popUp() const
{
    const auto shown = harness->popUp();
    return shown ? className(shown->toString()) : QStringLiteral("-");
}

// Runs the work that is ready. Tests count their milliseconds on the clock staying where it is
// meanwhile.
void AccountScreensBed::settle()
{
    co::settle(*clock);
}

void AccountScreensBed::advance(qint64 ms)
{
    // Work just launched has to reach its delay before time moves; a delay of 1000 ms then falls
    // due in advance(1000) and does not start counting after it. The second settle runs what fell
    // due.
    settle();
    clock->advanceBy(ms);
    settle();
}

// For conditions that also depend on the event loop. Each check first runs the ready work, so the
// two can feed each other. The last settle runs what followed from the condition coming true; the
// result is that of the wait itself.
bool AccountScreensBed::settleUntil(const std::function<bool()>& done)
{
    const bool ok = co::processEventsUntil([&] {
        settle();
        return done();
    });
    settle();
    return ok;
}

bool AccountScreensBed::runUntil(const std::function<bool()>& done)
{
    return co::detail::runOnVirtualTime(*clock, done, 10000);
}

} // namespace tanvex::app::ui::account::testing
