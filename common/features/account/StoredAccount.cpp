#include "common/features/account/StoredAccount.h"

#include "common/core/text/TextData.h"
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
    // Whose they are: the record's VPN login ("login"), which no other account has. Not a secret;
    // kept with them so that a record is never paired with another account's token. Secrets of
    // an older version have none.
    std::optional<QString> owner;
    bool operator==(const AccountSecrets&) const = default;
};
TANVEX_JSON_RECORD(AccountSecrets, TANVEX_JSON_FIELD(token, "token"), TANVEX_JSON_FIELD(password, "password"),
                   TANVEX_JSON_FIELD(tempPwd, "tempPwd"), TANVEX_JSON_FIELD(userToken, "userToken"),
                   TANVEX_JSON_FIELD(owner, "owner"))

AccountSecrets takeSecrets(AccountResponse& record)
{
    AccountSecrets secrets{std::move(record.token), std::move(record.radiusPassword), std::nullopt, std::nullopt,
                           record.radiusSignIn};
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
    // Removals of secrets that a run without the keyring made are carried out in it first.
    co_await keychain->settle();
    std::optional<AccountResponse> record = co_await store->get(AccountKeys::Account());
    MissingSecrets missing = MissingSecrets::None;
    if (record) {
        const Result<std::optional<QByteArray>> item = co_await keychain->read(kKeychainService, kKeychainAccount);
        if (!item) {
            // Kept without them, as when they are missing: the start goes on, and a later run (or
            // the keychain once it answers) may still find them.
            missing = MissingSecrets::Unreadable;
            qCWarning(lcStoredAccount).noquote()
                << QStringLiteral("The account's secrets cannot be read: %1; the account is kept without them")
                       .arg(item.error().message);
        } else if (!*item) {
            missing = keychain->preferredStoreAway() ? MissingSecrets::KeyringAway : MissingSecrets::NotFound;
            qCWarning(lcStoredAccount).noquote()
                << (missing == MissingSecrets::KeyringAway
                        ? QStringLiteral("The account's secrets are not in the keychain file, and the desktop's "
                                         "keyring that may hold them does not answer; the account is kept without them")
                        : QStringLiteral("The account's secrets are not in the keychain; the account is kept without "
                                         "them"));
        } else if (const Result<AccountSecrets> secrets = json::fromJson<AccountSecrets>(QByteArrayView(**item))) {
            if (secrets->owner && record->radiusSignIn && *secrets->owner != *record->radiusSignIn) {
                missing = MissingSecrets::OtherAccount;
                qCWarning(lcStoredAccount).noquote()
                    << "The secrets in the keychain are another account's; the account is kept without them";
            } else {
                putBack(*record, *secrets);
            }
        } else {
            missing = MissingSecrets::NotFound;
            qCWarning(lcStoredAccount).noquote()
                << QStringLiteral("The account's secrets in the keychain do not parse (%1); the account is kept "
                                  "without them")
                       .arg(secrets.error().message);
        }
    }
    state->missing = missing;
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
            // The record and its secrets stay as they were, on disk and here; the user is told why.
            Error error = written.error();
            error.detail = text::textResource(error.code == platform::kKeychainLocked
                                                  ? QStringLiteral("keychain_locked")
                                                  : QStringLiteral("keychain_not_stored"));
            throw ErrorException(std::move(error));
        }
        co_await m_store->set(AccountKeys::Account(), std::optional<AccountResponse>(std::move(stripped)));
    } else {
        // A removal always takes the record away, on disk and here: it follows a sign-out or a
        // revocation the service has made already. Secrets the keychain keeps (it logs why) are
        // no account's; the next account's replace them.
        co_await m_store->set(AccountKeys::Account(), std::optional<AccountResponse>());
        (void)co_await m_keychain->remove(kKeychainService, kKeychainAccount);
    }
    state->missing = MissingSecrets::None;
    state->current.setValue(Versioned{state->current.value().version + 1, std::move(value)});
}

bool StoredAccount::secretsMissing() const
{
    return missingSecrets() != MissingSecrets::None;
}

StoredAccount::MissingSecrets StoredAccount::missingSecrets() const
{
    return m_state->loaded ? m_state->missing : MissingSecrets::None;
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
