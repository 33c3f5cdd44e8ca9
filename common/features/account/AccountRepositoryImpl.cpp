#include "common/features/account/AccountRepositoryImpl.h"

#include "common/core/app/App.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/text/TextData.h"
#include "common/core/utils/LoggedOutMarker.h"
#include "common/core/utils/Loggers.h"
#include "common/core/utils/TimeUtils.h"
#include "common/features/account/AccountKeys.h"

namespace tanvex::common::account {
namespace {

const QString kLogTag = QStringLiteral("LOGOUT_TEST");
const QString kApiVersion = QStringLiteral("2.2");

void logLine(const QString& line)
{
    utils::logMessage(line, kLogTag);
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool isBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

Error stateError(const QString& message)
{
    return Error(ErrorKind::Unexpected, message);
}

bool isLogoutFailure(const Result<void>& r)
{
    if (r) {
        return false;
    }
    const ApiError* api = apiErrorOf(r.error());
    return api && api->isLogoutError;
}

bool isDeviceLimitFailure(const Result<void>& r)
{
    if (r) {
        return false;
    }
    const ApiError* api = apiErrorOf(r.error());
    return api && api->errorType == ApiErrorType::DeviceLimitReached;
}

QString entryName(ApiErrorType type)
{
    static const char* const names[] = {"UnknownError",
                                        "DeviceLogout",
                                        "UserNotFound",
                                        "DeviceLimitReached",
                                        "EmptyPhoneOrEmail",
                                        "EmptyPassword",
                                        "WrongPassword",
                                        "PhoneNumberLengthError",
                                        "OldPasswordVerifyError",
                                        "TokenNotFound",
                                        "DeviceNotFound",
                                        "EmptyPhoneOrEmail2",
                                        "WeakPassword",
                                        "SignInWasUsed",
                                        "IdfaExists",
                                        "RequestTimeoutError",
                                        "HttpError",
                                        "CodeIsWrong",
                                        "TooManyAttempts",
                                        "InvalidOrExpiredToken"};
    return QString::fromLatin1(names[static_cast<std::size_t>(type)]);
}

// What a reply that does not list this device as active means: the device is signed out of
// that account (the service's own word for it), and nothing is stored for it. `replied`: the
// account a change made all the same (a sign-up's), carried by the error.
Error signedOutHere(std::optional<AccountResponse> replied = std::nullopt)
{
    return ApiError(errorCode(ApiErrorType::DeviceLogout), std::nullopt,
                    replied ? std::make_shared<const AccountResponse>(std::move(*replied)) : nullptr)
        .toError();
}

Error deviceHasAccount()
{
    return ApiError(errorCode(ApiErrorType::IdfaExists)).toError();
}

bool listsAsActive(const AccountResponse& reply, const QString& deviceId)
{
    for (const DeviceResponse& d : reply.devices.value_or(QList<DeviceResponse>{})) {
        if (d.deviceId && *d.deviceId == deviceId && !d.logoutStatus) {
            return true;
        }
    }
    return false;
}

// What the user is told of an account loaded without its secrets: in full (at the start), and in
// brief (where the press of a button is answered).
std::optional<AccountRepository::SecretsNotice> secretsNoticeOf(StoredAccount::MissingSecrets missing)
{
    QString key;
    switch (missing) {
    case StoredAccount::MissingSecrets::None: return std::nullopt;
    case StoredAccount::MissingSecrets::KeyringAway: key = QStringLiteral("keychain_not_available"); break;
    case StoredAccount::MissingSecrets::NotFound:
    case StoredAccount::MissingSecrets::Unreadable:
    case StoredAccount::MissingSecrets::OtherAccount: key = QStringLiteral("account_secrets_missing"); break;
    }
    return AccountRepository::SecretsNotice{text::textResource(key), text::textResource(key + QStringLiteral("_short"))};
}

bool isAsciiDigits(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

// The account property: the stored record mapped to its model.
class AccountProperty final : public settings::ReadSettingsProperty<AccountModelPtr> {
public:
    explicit AccountProperty(std::shared_ptr<StoredAccount> stored) : m_stored(std::move(stored)) {}

    [[nodiscard]] coroutines::Flow<AccountModelPtr> flow() const override
    {
        return coroutines::map(m_stored->flow(), [](std::optional<AccountResponse> r) -> AccountModelPtr {
            return r ? r->asModel() : nullptr;
        });
    }
    [[nodiscard]] coroutines::Task<AccountModelPtr> get() const override { return read(m_stored); }

private:
    static coroutines::Task<AccountModelPtr> read(std::shared_ptr<StoredAccount> stored)
    {
        const std::optional<AccountResponse> r = co_await stored->get();
        co_return r ? r->asModel() : nullptr;
    }
    std::shared_ptr<StoredAccount> m_stored;
};

// The access tier: the account's tier, General instead of any tier but None under "white".
class AccessTierProperty final : public settings::ReadSettingsProperty<AccessTier> {
public:
    AccessTierProperty(settings::ReadSettingsPropertyPtr<AccountModelPtr> account,
                       std::shared_ptr<AccountRemoteConfig> config)
        : m_account(std::move(account)), m_config(std::move(config))
    {
    }

    [[nodiscard]] coroutines::Flow<AccessTier> flow() const override
    {
        auto account = m_account;
        auto config = m_config;
        return coroutines::Flow<AccessTier>(
            [account, config](coroutines::Collector<AccessTier> down) -> coroutines::Task<void> {
                co_await account->flow().collect([config, down](AccountModelPtr a) -> coroutines::Task<void> {
                    const AccessTier t = co_await apply(config, tier(a));
                    co_await down(t);
                });
            });
    }
    [[nodiscard]] coroutines::Task<AccessTier> get() const override { return read(m_account, m_config); }

private:
    static coroutines::Task<AccessTier> apply(std::shared_ptr<AccountRemoteConfig> config, AccessTier t)
    {
        if (config && co_await config->isWhite()) {
            co_return white(t);
        }
        co_return t;
    }
    static coroutines::Task<AccessTier> read(settings::ReadSettingsPropertyPtr<AccountModelPtr> account,
                                             std::shared_ptr<AccountRemoteConfig> config)
    {
        const AccountModelPtr a = co_await account->get();
        co_return co_await apply(config, tier(a));
    }
    settings::ReadSettingsPropertyPtr<AccountModelPtr> m_account;
    std::shared_ptr<AccountRemoteConfig> m_config;
};

} // namespace

AccountRepositoryImpl::AccountRepositoryImpl(std::shared_ptr<settings::SettingsStore> preference,
                                             std::shared_ptr<AccountApiHelper> api,
                                             std::shared_ptr<utils::AppInfoProvider> appInfo,
                                             std::shared_ptr<AccountRemoteConfig> config, ConversionTracker fbCore,
                                             std::shared_ptr<AccountMetricHelper::Lazy> metricHelper,
                                             std::shared_ptr<const utils::AppIdentity> identity,
                                             std::shared_ptr<platform::Keychain> keychain)
    : m_preference(std::move(preference)),
      m_api(std::move(api)),
      m_appInfo(std::move(appInfo)),
      m_config(std::move(config)),
      m_fbCore(std::move(fbCore)),
      m_metricHelper(std::move(metricHelper)),
      m_identity(std::move(identity)),
      m_stored(std::make_shared<StoredAccount>(m_preference, std::move(keychain))),
      m_account(std::make_shared<AccountProperty>(m_stored)),
      m_remoteLogouts(0, 1),
      m_accessTier(std::make_shared<AccessTierProperty>(m_account, m_config))
{
}

// --- helpers ---

coroutines::Task<QString> AccountRepositoryImpl::deviceId()
{
    co_return co_await m_appInfo->deviceId();
}

QString AccountRepositoryImpl::deviceType() const
{
    QString key = m_identity->platformMetricKey();
    if (!key.isEmpty()) {
        key[0] = key[0].toTitleCase();
    }
    return key;
}

ApiParams AccountRepositoryImpl::envelope(const ApiParams& data, bool withPlatform) const
{
    ApiParams query{{QStringLiteral("data"), encodeData(data)}, {QStringLiteral("api_v"), kApiVersion}};
    if (withPlatform) {
        query.append({QStringLiteral("platformOriginal"), m_identity->apiKey()});
    }
    query.append({QStringLiteral("ts"), QString::number(utils::nowSeconds())});
    return query;
}

std::optional<AccountRepository::SecretsNotice> AccountRepositoryImpl::secretsNotice() const
{
    return secretsNoticeOf(m_stored->missingSecrets());
}

void AccountRepositoryImpl::emitRevocationNotice()
{
    m_remoteLogouts.tryEmit(text::textResource(QStringLiteral("logout_error")));
}

// --- validation ---

coroutines::Task<void> AccountRepositoryImpl::setAccountWithValidation(Result<AccountResponse> result, QString source)
{
    if (result) {
        if (listsAsActive(*result, co_await deviceId())) {
            logLine(source + QStringLiteral(": Successful account refresh"));
            co_await m_stored->set(std::move(*result));
        } else {
            logLine(source + QStringLiteral(": Logged out device error!"));
            co_await m_stored->set(std::nullopt);
        }
        co_return;
    }
    if (const ApiError* api = apiErrorOf(result.error())) {
        logLine(source + QStringLiteral(": Api Error: ") + entryName(api->errorType) + u'!');
        if (api->errorType == ApiErrorType::DeviceLogout || api->errorType == ApiErrorType::UserNotFound) {
            co_await m_stored->set(std::nullopt);
        }
    }
    throw ErrorException(std::move(result.error()));
}

// --- fetch and cascade ---

ApiParams AccountRepositoryImpl::userQuery(const QString& data, bool login) const
{
    return {{QStringLiteral("data"), data},
            {QStringLiteral("api_v"), kApiVersion},
            {QStringLiteral("sync"), login ? QStringLiteral("false") : QStringLiteral("true")},
            {QStringLiteral("platformOriginal"), m_identity->apiKey()},
            {QStringLiteral("ts"), QString::number(utils::nowSeconds())}};
}

coroutines::Task<Result<void>> AccountRepositoryImpl::getUserRequest(QString data, QString method, ApiRequestType type,
                                                                     bool login)
{
    auto body = [this, data = std::move(data), method = std::move(method), type, login]() -> coroutines::Task<void> {
        Result<AccountResponse> r =
            co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth, method, userQuery(data, login));
        co_await metrics().track(r, type, std::nullopt);
        co_await setAccountWithValidation(std::move(r), method);
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::getUserByToken(QString token, bool login)
{
    const QString id = co_await deviceId();
    const QString data = encodeData({{QStringLiteral("token"), token}, {QStringLiteral("aToken"), id}});
    Result<void> r = co_await getUserRequest(data, QStringLiteral("getUser"), ApiRequestType::FetchUser, login);
    if (login && r && co_await m_account->get()) {
        co_await utils::clearLoggedOutMarker();
    }
    co_return r;
}

coroutines::Task<Result<void>> AccountRepositoryImpl::getUserByDeviceId()
{
    const QString id = co_await deviceId();
    const QString data = encodeData({{QStringLiteral("value"), id},
                                     {QStringLiteral("deviceType"), deviceType()},
                                     {QStringLiteral("deviceName"), m_appInfo->deviceModel()}});
    co_return co_await getUserRequest(data, QStringLiteral("idfa"), ApiRequestType::FetchUserIdfa, true);
}

QString AccountRepositoryImpl::autoRegData(const QString& id) const
{
    return encodeData({{QStringLiteral("deviceId"), id},
                       {QStringLiteral("deviceType"), deviceType()},
                       {QStringLiteral("deviceName"), m_appInfo->deviceModel()},
                       {QStringLiteral("ts"), QString::number(utils::nowSeconds())}});
}

coroutines::Task<Result<void>> AccountRepositoryImpl::getAutoRegUser()
{
    const QString id = co_await deviceId();
    co_return co_await getUserRequest(autoRegData(id), QStringLiteral("autoreg"), ApiRequestType::FetchUserAutoreg,
                                      true);
}

coroutines::Task<Result<void>> AccountRepositoryImpl::getUserCascade()
{
    auto guard = co_await m_mutex.lock();
    if (!m_markerLeftoversRemoved) {
        // The first fetch of a run is its start's.
        co_await utils::removeInterruptedLoggedOutMarkerWrites();
        m_markerLeftoversRemoved = true;
    }
    if (co_await utils::hasLoggedOutMarker()) {
        co_await m_stored->set(std::nullopt);
        co_return failure(stateError(QStringLiteral("user explicitly logged out")));
    }
    const AccountModelPtr cached = co_await m_account->get();
    if (cached && m_stored->secretsMissing()) {
        // Without its token the account cannot be refreshed, and the steps after (device id,
        // automatic registration) could put another account in its place: it stays as it is
        // until a run that finds its secrets, or the user signs in or out.
        logLine(QStringLiteral("cascade: the account's secrets could not be read -> keep the stored account"));
        co_return failure(stateError(QStringLiteral("the account's secrets could not be read")));
    }

    Result<void> t = failure(stateError(QStringLiteral("No token")));
    if (cached && !cached->token.isEmpty()) {
        auto step = [this, token = cached->token]() -> coroutines::Task<Result<void>> {
            co_return co_await getUserByToken(token, false);
        };
        Result<Result<void>> caught = co_await coroutines::runCatchingCancellable(step());
        t = caught ? std::move(*caught) : Result<void>(failure(std::move(caught.error())));
    }
    logLine(QStringLiteral("cascade: byToken success=") + flag(bool(t)) + QStringLiteral(" logout=") +
            flag(isLogoutFailure(t)) + QStringLiteral(" acc=") + flag(bool(co_await m_account->get())));

    if (t) {
        if (cached && cached->isSampleMail()) {
            co_return t;
        }
        if (co_await m_account->get()) {
            co_return t;
        }
        co_await utils::writeLoggedOutMarker();
        emitRevocationNotice();
        logLine(QStringLiteral("cascade: byToken ok but device absent -> session revoked"));
        co_return t;
    }
    if (cached && !isBlank(cached->token) && !cached->isSampleMail()) {
        if (isLogoutFailure(t) || isDeviceLimitFailure(t)) {
            co_await m_stored->set(std::nullopt);
            co_await utils::writeLoggedOutMarker();
            emitRevocationNotice();
            logLine(QStringLiteral("cascade: byToken session revoked -> explicit sign-in required"));
            co_return t;
        }
        logLine(QStringLiteral("cascade: byToken failed, not a logout -> keep cached account"));
        co_return t;
    }
    if (isLogoutFailure(t)) {
        co_await m_stored->set(std::nullopt);
    }
    Result<void> d = co_await getUserByDeviceId();
    logLine(QStringLiteral("cascade: byDeviceId success=") + flag(bool(d)) + QStringLiteral(" logout=") +
            flag(isLogoutFailure(d)) + QStringLiteral(" acc=") + flag(bool(co_await m_account->get())));
    if (d) {
        co_return d;
    }
    if (!isLogoutFailure(d)) {
        logLine(QStringLiteral("cascade: byDeviceId non-logout error -> bail (no auto-reg)"));
        co_return d;
    }
    if (m_config) {
        co_await m_config->awaitInitialSetup();
    }
    const bool enabled = m_config && co_await m_config->isAutoRegistrationEnabled();
    const bool wasCreated = co_await m_preference->get(AccountKeys::WasSampleMailSuccessfullyCreated());
    logLine(QStringLiteral("cascade: autoRegEnabled=") + flag(enabled) + QStringLiteral(" wasCreated=") +
            flag(wasCreated));
    if (!enabled || wasCreated) {
        co_return d;
    }
    co_await m_stored->set(std::nullopt);
    Result<void> r = co_await getAutoRegUser();
    const bool stored = bool(co_await m_account->get());
    if (r && stored) {
        co_await m_preference->set(AccountKeys::WasSampleMailSuccessfullyCreated(), true);
    }
    logLine(QStringLiteral("cascade: autoReg success=") + flag(bool(r)) + QStringLiteral(" acc=") + flag(stored));
    co_return r;
}

coroutines::Task<Result<void>> AccountRepositoryImpl::refreshAccount()
{
    Result<void> r = co_await getUserCascade();
    m_userFetched.setValue(true);
    co_return r;
}

coroutines::Task<void> AccountRepositoryImpl::awaitUserFetching()
{
    if (co_await m_account->get()) {
        co_return;
    }
    co_await m_userFetched.asStateFlow().waitUntil([](bool fetched) { return fetched; });
}

coroutines::Task<bool> AccountRepositoryImpl::hadAccount()
{
    co_return co_await m_preference->get(AccountKeys::HadAccount());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::regenerateInviteCode()
{
    auto body = [this]() -> coroutines::Task<void> {
        const AccountModelPtr account = co_await m_account->get();
        if (!account) {
            throw ErrorException(stateError(QStringLiteral("No token")));
        }
        const ApiParams query{{QStringLiteral("data"), encodeData({{QStringLiteral("token"), account->token}})},
                              {QStringLiteral("ts"), QString::number(utils::nowSeconds())}};
        Result<AccountResponse> r =
            co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth, QStringLiteral("generateInviteCode"), query);
        co_await metrics().track(r, ApiRequestType::GenerateInviteCode, account->login());
        if (!r) {
            throw ErrorException(std::move(r.error()));
        }
        valueOrThrow(co_await refreshAccount());
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<void> AccountRepositoryImpl::execute()
{
    (void)co_await refreshAccount();
    co_await coroutines::delay(1000);
    co_await startWatchers();
}

coroutines::Task<void> AccountRepositoryImpl::startWatchers()
{
    const std::weak_ptr<AccountRepositoryImpl> weak = weak_from_this();
    const coroutines::CoroutineScope& scope = app::applicationScope();
    auto accounts = m_account->flow();
    auto preference = m_preference;
    scope.launch([accounts, preference]() -> coroutines::Task<void> {
        co_await accounts.collect([preference](AccountModelPtr a) -> coroutines::Task<void> {
            if (a && !co_await preference->get(AccountKeys::HadAccount())) {
                co_await preference->set(AccountKeys::HadAccount(), true);
            }
        });
    });
    scope.launch([accounts, weak]() -> coroutines::Task<void> {
        auto previous = std::make_shared<std::optional<QString>>();
        co_await accounts.collect([weak, previous](AccountModelPtr a) -> coroutines::Task<void> {
            if (!a || (*previous && **previous == a->token)) {
                co_return;
            }
            *previous = a->token;
            if (!a->inviteCode || isBlank(*a->inviteCode)) {
                if (const auto self = weak.lock()) {
                    (void)co_await self->regenerateInviteCode();
                }
            }
        });
    });
    scope.launch([accounts, preference]() -> coroutines::Task<void> {
        co_await accounts.collect([preference](AccountModelPtr a) -> coroutines::Task<void> {
            if (a &&
                (!a->radiusLogin || isBlank(*a->radiusLogin) || !a->radiusPassword || isBlank(*a->radiusPassword))) {
                co_await preference->set(AccountKeys::EmptyRadiusEver(), true);
                co_await preference->set(AccountKeys::EmptyRadiusTime(), utils::now());
            }
        });
    });
    co_return;
}

// --- sign-in and changes ---

coroutines::Task<Result<void>> AccountRepositoryImpl::signIn(QString login, QString password, AuthMethod type)
{
    co_return co_await coroutines::runCatchingCancellable(signInLocked(std::move(login), std::move(password), type));
}

coroutines::Task<void> AccountRepositoryImpl::signInLocked(QString login, QString password, AuthMethod type)
{
    const bool isPhone = type == AuthMethod::Phone;
    ApiParams data{{isPhone ? QStringLiteral("phone") : QStringLiteral("email"), login},
                   {QStringLiteral("pwd"), password}};
    data.append({QStringLiteral("aToken"), co_await deviceId()});
    data.append({QStringLiteral("deviceType"), deviceType()});
    data.append({QStringLiteral("deviceName"), m_appInfo->deviceModel()});
    const ApiRequestType requestType = isPhone ? ApiRequestType::SignInPhone : ApiRequestType::SignInEmail;
    Result<AccountResponse> r =
        co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth, QStringLiteral("auth"), envelope(data, true));
    co_await metrics().track(r, requestType, login);
    {
        auto guard = co_await m_mutex.lock();
        co_await setAccountWithValidation(std::move(r));
        co_await utils::clearLoggedOutMarker();
    }
    if (m_fbCore) {
        m_fbCore(tracking::FBEvent::SignIn,
                 QVariantMap{{QStringLiteral("method"), isPhone ? QStringLiteral("phone") : QStringLiteral("email")}});
    }
}

coroutines::Task<Result<AccountResponse>> AccountRepositoryImpl::changeAccountRequest(QString token, QString oldLogin,
                                                                                      QString login, QString password)
{
    const bool phone = isAsciiDigits(login);
    ApiParams data{{QStringLiteral("email"), phone ? QString() : login},
                   {QStringLiteral("phone"), phone ? login : QString()},
                   {QStringLiteral("pwd"), password},
                   {QStringLiteral("oldLogin"), oldLogin},
                   {QStringLiteral("token"), token}};
    data.append({QStringLiteral("idfa"), co_await deviceId()});
    Result<AccountResponse> r = co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth,
                                                            QStringLiteral("changeAccount"), envelope(data, true));
    co_await metrics().track(r, ApiRequestType::ChangeAccount, oldLogin);
    co_return r;
}

coroutines::Task<void> AccountRepositoryImpl::storeChanged(Result<AccountResponse> reply)
{
    std::optional<AccountResponse> replied = reply ? std::optional<AccountResponse>(*reply) : std::nullopt;
    co_await setAccountWithValidation(std::move(reply));
    if (!co_await m_account->get()) {
        // The reply did not list this device as active: the change removed the account.
        throw ErrorException(signedOutHere(std::move(replied)));
    }
}

coroutines::Task<Result<void>> AccountRepositoryImpl::changeAccountData(QString login, QString password)
{
    auto body = [this, login = std::move(login), password = std::move(password)]() -> coroutines::Task<void> {
        auto guard = co_await m_mutex.lock();
        const AccountModelPtr account = co_await m_account->get();
        if (!account) {
            // The account can go between the caller's look and this one (a refresh holds the
            // lock meanwhile): nothing took the user's login.
            throw ErrorException(stateError(QStringLiteral("No token present")));
        }
        co_await storeChanged(co_await changeAccountRequest(account->token, account->login(), login, password));
        // The device's account is the user's now: a sign-up, which ends an explicit sign-out.
        co_await utils::clearLoggedOutMarker();
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::signUp(QString login, QString password, AuthMethod,
                                                             bool checkExistingAccount)
{
    auto body = [this, login = std::move(login), password = std::move(password),
                 checkExistingAccount]() -> coroutines::Task<void> {
        auto guard = co_await m_mutex.lock();
        const AccountModelPtr stored = co_await m_account->get();
        if (checkExistingAccount && stored && !stored->isSampleMail()) {
            throw ErrorException(deviceHasAccount());
        }
        // The registration's account is not stored: only the user's, once it has the login and
        // password, takes the stored one's place.
        const QString id = co_await deviceId();
        Result<AccountResponse> registered =
            co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth, QStringLiteral("autoreg"),
                                        userQuery(autoRegData(id), true));
        co_await metrics().track(registered, ApiRequestType::FetchUserAutoreg, std::nullopt);
        const AccountResponse device = valueOrThrow(std::move(registered));
        const AccountModelPtr deviceAccount = device.asModel();
        if (!deviceAccount || !listsAsActive(device, id)) {
            throw ErrorException(signedOutHere());
        }
        if (!deviceAccount->isSampleMail()) {
            throw ErrorException(deviceHasAccount());
        }
        AccountResponse account =
            valueOrThrow(co_await changeAccountRequest(deviceAccount->token, deviceAccount->login(), login, password));
        if (!listsAsActive(account, id)) {
            // Made with the user's login, but without this device.
            throw ErrorException(signedOutHere(std::move(account)));
        }
        co_await m_stored->set(std::move(account));
        logLine(QStringLiteral("signUp: the new account is stored"));
        co_await utils::clearLoggedOutMarker();
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::changeSignIn(QString method, ApiRequestType type, QString key,
                                                                   QString value)
{
    auto body = [this, method = std::move(method), type, key = std::move(key),
                 value = std::move(value)]() -> coroutines::Task<void> {
        auto guard = co_await m_mutex.lock();
        const AccountModelPtr account = co_await m_account->get();
        if (!account) {
            throw ErrorException(stateError(QStringLiteral("No token present")));
        }
        const ApiParams data{{key, value}, {QStringLiteral("token"), account->token}};
        Result<AccountResponse> r =
            co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth, method, envelope(data, false));
        co_await metrics().track(r, type, value);
        co_await storeChanged(std::move(r));
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::changePhone(QString phone)
{
    co_return co_await changeSignIn(QStringLiteral("changePhone"), ApiRequestType::UpdatePhone,
                                    QStringLiteral("new_phone"), std::move(phone));
}

coroutines::Task<Result<void>> AccountRepositoryImpl::changeEmail(QString email)
{
    co_return co_await changeSignIn(QStringLiteral("changeEmail"), ApiRequestType::UpdateEmail,
                                    QStringLiteral("new_email"), std::move(email));
}

coroutines::Task<Result<void>> AccountRepositoryImpl::changePassword(QString currentPassword, QString newPassword)
{
    auto body = [this, currentPassword = std::move(currentPassword),
                 newPassword = std::move(newPassword)]() -> coroutines::Task<void> {
        const AccountModelPtr account = co_await m_account->get();
        if (!account) {
            throw ErrorException(stateError(QStringLiteral("No token present")));
        }
        ApiParams data{{QStringLiteral("pwd"), currentPassword},
                       {QStringLiteral("newPwd"), newPassword},
                       {QStringLiteral("token"), account->token}};
        data.append({QStringLiteral("aToken"), co_await deviceId()});
        Result<AccountResponse> r = co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth,
                                                                QStringLiteral("changePwd"), envelope(data, false));
        co_await metrics().track(r, ApiRequestType::UpdatePassword, std::nullopt);
        co_await storeChanged(std::move(r));
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::registerPromoCode(QString code)
{
    auto body = [this, code = std::move(code)]() -> coroutines::Task<void> {
        const AccountModelPtr account = co_await m_account->get();
        if (!account) {
            co_return;
        }
        const ApiParams data{{QStringLiteral("token"), account->token}, {QStringLiteral("promoCode"), code}};
        Result<AccountResponse> r =
            co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth, QStringLiteral("activatePromoCode"),
                                        envelope(data, true));
        co_await metrics().track(r, ApiRequestType::ActivatePromoCode, account->login());
        co_await setAccountWithValidation(std::move(r));
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

// --- devices and sign-out ---

coroutines::Task<Result<void>> AccountRepositoryImpl::logoutDeviceCall(QString token, QString id)
{
    const ApiParams query{{QStringLiteral("data"),
                           encodeData({{QStringLiteral("token"), token}, {QStringLiteral("aToken"), id}})},
                          {QStringLiteral("api_v"), kApiVersion},
                          {QStringLiteral("ts"), QString::number(utils::nowSeconds())}};
    Result<AccountResponse> r =
        co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth, QStringLiteral("logout"), query);
    co_await metrics().track(r, ApiRequestType::RemoveDevice, std::nullopt);
    if (!r) {
        co_return failure(std::move(r.error()));
    }
    co_return Result<void>{};
}

coroutines::Task<Result<void>> AccountRepositoryImpl::logoutDeviceWithToken(QString id, QString token)
{
    auto body = [this, id = std::move(id), token = std::move(token)]() -> coroutines::Task<void> {
        valueOrThrow(co_await logoutDeviceCall(token, id));
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::logoutDevice(QString id)
{
    auto body = [this, id = std::move(id)]() -> coroutines::Task<void> {
        const AccountModelPtr account = co_await m_account->get();
        if (!account) {
            throw ErrorException(stateError(QStringLiteral("No token present")));
        }
        valueOrThrow(co_await logoutDeviceCall(account->token, id));
        valueOrThrow(co_await getUserByToken(account->token, false));
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::logout()
{
    auto body = [this]() -> coroutines::Task<void> {
        auto guard = co_await m_mutex.lock();
        const AccountModelPtr account = co_await m_account->get();
        if (!account) {
            throw ErrorException(stateError(QStringLiteral("No token present")));
        }
        if (m_stored->secretsMissing()) {
            // Without its token there is no session of this device to end at the service: the
            // account (kept so that nothing replaced it) is signed out here only.
            logLine(QStringLiteral("logout: the account's secrets could not be read -> signed out on this device"));
            co_await m_stored->set(std::nullopt);
            co_await utils::writeLoggedOutMarker();
            co_return;
        }
        ApiParams data{{QStringLiteral("token"), account->token}};
        data.append({QStringLiteral("aToken"), co_await deviceId()});
        const ApiParams query{{QStringLiteral("data"), encodeData(data)},
                              {QStringLiteral("api_v"), kApiVersion},
                              {QStringLiteral("ts"), QString::number(utils::nowSeconds())}};
        Result<AccountResponse> r =
            co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth, QStringLiteral("logout"), query);
        co_await metrics().track(r, ApiRequestType::SignOut, std::nullopt);
        if (!r) {
            throw ErrorException(std::move(r.error()));
        }
        co_await m_stored->set(std::nullopt);
        co_await utils::writeLoggedOutMarker();
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

// --- password restore ---

coroutines::Task<Result<QString>> AccountRepositoryImpl::restorePhone(QString phone)
{
    auto body = [this, phone = std::move(phone)]() -> coroutines::Task<QString> {
        const ApiParams query{{QStringLiteral("phone"), phone},
                              {QStringLiteral("api_v"), kApiVersion},
                              {QStringLiteral("platformOriginal"), m_identity->apiKey()},
                              {QStringLiteral("ts"), QString::number(utils::nowSeconds())}};
        Result<ApiSmsCodeResponse> r =
            co_await m_api->customAuthApiCall<ApiSmsCodeResponse>(AccountApiHelper::ApiType::Sms,
                                                                  QStringLiteral("sendVerificationYunpianMessage"),
                                                                  query);
        co_await metrics().track(r, ApiRequestType::RecoverPhoneCode, phone);
        ApiSmsCodeResponse reply = valueOrThrow(std::move(r));
        if (!reply.list || !reply.list->code) {
            throw ErrorException(
                Error(ErrorKind::InvalidArgument, QStringLiteral("Verification code in response is null!!")));
        }
        co_return *reply.list->code;
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::restoreEmail(QString email)
{
    auto body = [this, email = std::move(email)]() -> coroutines::Task<void> {
        Result<AccountResponse> r =
            co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth, QStringLiteral("recoveryPwdCode"),
                                        envelope({{QStringLiteral("email"), email}}, true));
        co_await metrics().track(r, ApiRequestType::RecoverEmail, email);
        valueOrThrow(std::move(r));
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<QString>> AccountRepositoryImpl::restoreEmailVerifyCode(QString email, QString code)
{
    auto body = [this, email = std::move(email), code = std::move(code)]() -> coroutines::Task<QString> {
        Result<ApiVerifyCodeResponse> r =
            co_await m_api->okBasedApiCall<ApiVerifyCodeResponse>(AccountApiHelper::ApiType::Auth,
                                                                  QStringLiteral("verifyResetCode"),
                                                                  envelope({{QStringLiteral("email"), email},
                                                                            {QStringLiteral("code"), code}},
                                                                           true));
        co_await metrics().track(r, ApiRequestType::RecoverEmailVerifyCode, email);
        ApiVerifyCodeResponse reply = valueOrThrow(std::move(r));
        if (!reply.resetToken) {
            throw ErrorException(Error(ErrorKind::InvalidArgument, QStringLiteral("reset_token in response is null")));
        }
        co_return *reply.resetToken;
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::restoreEmailSetPassword(QString resetToken, QString newPassword)
{
    auto body = [this, resetToken = std::move(resetToken),
                 newPassword = std::move(newPassword)]() -> coroutines::Task<void> {
        ApiParams data{{QStringLiteral("reset_token"), resetToken}, {QStringLiteral("newPwd"), newPassword}};
        data.append({QStringLiteral("aToken"), co_await deviceId()});
        Result<AccountResponse> r =
            co_await m_api->okBasedApiCall<AccountResponse>(AccountApiHelper::ApiType::Auth,
                                                            QStringLiteral("resetPwdByCode"), envelope(data, true));
        co_await metrics().track(r, ApiRequestType::RecoverEmailSetPassword, std::nullopt);
        auto guard = co_await m_mutex.lock();
        co_await setAccountWithValidation(std::move(r));
        co_await utils::clearLoggedOutMarker();
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

coroutines::Task<Result<void>> AccountRepositoryImpl::restorePhoneNewPassword(QString phone, QString newPassword)
{
    auto body = [this, phone = std::move(phone), newPassword = std::move(newPassword)]() -> coroutines::Task<void> {
        const ApiParams data{{QStringLiteral("phone"), phone},
                             {QStringLiteral("newPwd"), newPassword},
                             {QStringLiteral("deviceType"), deviceType()},
                             {QStringLiteral("deviceName"), m_appInfo->deviceModel()}};
        Result<AccountResponse> r =
            co_await m_api->authApiCall(AccountApiHelper::ApiType::Auth, QStringLiteral("changePwdWithoutToken"),
                                        envelope(data, true));
        co_await metrics().track(r, ApiRequestType::RecoverPhonePassword, phone);
        valueOrThrow(std::move(r));
    };
    co_return co_await coroutines::runCatchingCancellable(body());
}

} // namespace tanvex::common::account
