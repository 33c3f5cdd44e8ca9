#include "common/features/account/StoredAccount.h"

#include "common/core/utils/json/Json.h"
#include "common/features/account/AccountKeys.h"

#include <QLoggingCategory>

namespace tanvex::common::account {
namespace {

Q_LOGGING_CATEGORY(lcStoredAccount, "tanvex.account.stored")

// The secret members of a record, kept together as one keychain item.
struct AccountSecrets {
    std::optional<QString> token;
    std::optional<QString> password;
    std::optional<QString> tempPwd;
    std::optional<QString> userToken; // the user's own copy of the token ("aToken" of "user")
    bool operator==(const AccountSecrets&) const = default;
};
TANVEX_JSON_RECORD(AccountSecrets, TANVEX_JSON_FIELD(token, "token"), TANVEX_JSON_FIELD(password, "password"),
                   TANVEX_JSON_FIELD(tempPwd, "tempPwd"), TANVEX_JSON_FIELD(userToken, "userToken"))

AccountSecrets takeSecrets(AccountResponse& record)
{
    AccountSecrets secrets{std::move(record.token), std::move(record.radiusPassword), std::nullopt, std::nullopt};
    record.token.reset();
    record.radiusPassword.reset();
    if (record.user) {
        secrets.tempPwd = std::move(record.user->password);
        record.user->password.reset();
        secrets.userToken = std::move(record.user->token);
        record.user->token.reset();
    }
    return secrets;
}

void putBack(AccountResponse& record, const AccountSecrets& secrets)
{
    record.token = secrets.token;
    record.radiusPassword = secrets.password;
    if (record.user) {
        record.user->password = secrets.tempPwd;
        record.user->token = secrets.userToken;
    }
}

} // namespace

StoredAccount::StoredAccount(std::shared_ptr<settings::SettingsStore> store,
                             std::shared_ptr<platform::Keychain> keychain)
    : m_store(std::move(store)), m_keychain(std::move(keychain))
{
}

coroutines::Task<void> StoredAccount::ensureLoaded(std::shared_ptr<State> state,
                                                   std::shared_ptr<settings::SettingsStore> store,
                                                   std::shared_ptr<platform::Keychain> keychain)
{
    if (state->loaded) {
        co_return;
    }
    auto guard = co_await state->mutex.lock();
    if (state->loaded) {
        co_return;
    }
    std::optional<AccountResponse> record = co_await store->get(AccountKeys::Account());
    bool secretsMissing = false;
    if (record) {
        const Result<std::optional<QByteArray>> item = co_await keychain->read(kKeychainService, kKeychainAccount);
        if (!item) {
            // Nothing is loaded: every read fails until the keychain answers.
            qCWarning(lcStoredAccount).noquote()
                << QStringLiteral("The account's secrets cannot be read: %1").arg(item.error().message);
            throw ErrorException(item.error());
        }
        if (!*item) {
            secretsMissing = true;
            qCWarning(lcStoredAccount).noquote()
                << "The account's secrets are not in the keychain; the account is kept without them";
        } else if (const Result<AccountSecrets> secrets = json::fromJson<AccountSecrets>(QByteArrayView(**item))) {
            putBack(*record, *secrets);
        } else {
            secretsMissing = true;
            qCWarning(lcStoredAccount).noquote()
                << QStringLiteral("The account's secrets in the keychain do not parse (%1); the account is kept "
                                  "without them")
                       .arg(secrets.error().message);
        }
    }
    state->secretsMissing = secretsMissing;
    state->current.setValue(Versioned{1, std::move(record)});
    state->loaded = true;
}

coroutines::Task<std::optional<AccountResponse>> StoredAccount::get()
{
    co_await ensureLoaded(m_state, m_store, m_keychain);
    co_return m_state->current.value().value;
}

coroutines::Task<void> StoredAccount::set(std::optional<AccountResponse> value)
{
    auto state = m_state;
    co_await ensureLoaded(state, m_store, m_keychain);
    auto guard = co_await state->mutex.lock();
    if (value) {
        AccountResponse stripped = *value;
        const AccountSecrets secrets = takeSecrets(stripped);
        const Result<void> written =
            co_await m_keychain->write(kKeychainService, kKeychainAccount, json::toJsonString(secrets).toUtf8());
        if (!written) {
            // The record and its secrets stay as they were, on disk and here.
            throw ErrorException(written.error());
        }
        co_await m_store->set(AccountKeys::Account(), std::optional<AccountResponse>(std::move(stripped)));
    } else {
        // A removal always takes the record away, on disk and here: it follows a sign-out or a
        // revocation the service has made already. Secrets the keychain keeps (it logs why) are
        // no account's; the next account's replace them.
        co_await m_store->set(AccountKeys::Account(), std::optional<AccountResponse>());
        (void)co_await m_keychain->remove(kKeychainService, kKeychainAccount);
    }
    state->secretsMissing = false;
    state->current.setValue(Versioned{state->current.value().version + 1, std::move(value)});
}

bool StoredAccount::secretsMissing() const
{
    return m_state->loaded && m_state->secretsMissing;
}

coroutines::Flow<std::optional<AccountResponse>> StoredAccount::flow()
{
    auto state = m_state;
    auto store = m_store;
    auto keychain = m_keychain;
    return coroutines::Flow<std::optional<AccountResponse>>(
        [state, store, keychain](coroutines::Collector<std::optional<AccountResponse>> down) -> coroutines::Task<void> {
            co_await ensureLoaded(state, store, keychain);
            co_await state->current.asFlow().collect(
                [down](Versioned v) -> coroutines::Task<void> { co_await down(std::move(v.value)); });
        });
}

} // namespace tanvex::common::account
