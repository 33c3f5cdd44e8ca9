#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/Flow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/coroutines/Sync.h"
#include "common/features/account/AccountResponse.h"
#include "platform/keychain/Keychain.h"

#include <memory>
#include <optional>

namespace tanvex::common::account {

// The stored account record: the settings key "account" holds its JSON without the secret
// members (the account token and the user's copy of it, the VPN "password" and the user's
// "tempPwd"), which are kept in the keychain and put back when the record is read. Loaded once,
// then served from memory. A record whose secrets are not in the keychain, cannot be read from it,
// do not parse or are another account's (they name the account they belong to) is loaded without
// them (and logged): the keychain of another run may still hold them, so the record is not given
// up for it (secretsMissing), and the start goes on.
class StoredAccount {
public:
    StoredAccount(std::shared_ptr<settings::SettingsStore> store, std::shared_ptr<platform::Keychain> keychain);

    coroutines::Task<std::optional<AccountResponse>> get();
    // A record replaces the stored one and its secrets; it fails (ErrorException, whose detail is
    // the text::TextData to show) when the keychain refuses, and then nothing changes. None removes the record, always: a keychain
    // that cannot remove the secrets keeps them (it logs why), with no record they belong to.
    coroutines::Task<void> set(std::optional<AccountResponse> value);
    enum class MissingSecrets {
        None,
        NotFound, // not in the keychain, or not readable as secrets
        KeyringAway, // not in the keychain file, and the desktop's keyring that may hold them does not answer
        Unreadable, // the keychain failed to read them
        OtherAccount, // the keychain's are another account's
    };
    // Whether the record was loaded without its secrets, and nothing was stored since.
    [[nodiscard]] bool secretsMissing() const;
    [[nodiscard]] MissingSecrets missingSecrets() const;
    // The current record, then every change.
    [[nodiscard]] coroutines::Flow<std::optional<AccountResponse>> flow();

    static inline const QString kKeychainService = QStringLiteral("tanvex.account");
    static inline const QString kKeychainAccount = QStringLiteral("account");

private:
    // Every write is a new version, so an equal record written again is still delivered.
    struct Versioned {
        quint64 version = 0;
        std::optional<AccountResponse> value;
        bool operator==(const Versioned& o) const { return version == o.version; }
    };
    struct State {
        coroutines::Mutex mutex;
        bool loaded = false;
        MissingSecrets missing = MissingSecrets::None;
        coroutines::MutableStateFlow<Versioned> current;
    };
    static coroutines::Task<void> ensureLoaded(std::shared_ptr<State> state,
                                               std::shared_ptr<settings::SettingsStore> store,
                                               std::shared_ptr<platform::Keychain> keychain);

    std::shared_ptr<settings::SettingsStore> m_store;
    std::shared_ptr<platform::Keychain> m_keychain;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace tanvex::common::account
