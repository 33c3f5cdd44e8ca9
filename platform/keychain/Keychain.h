#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace tanvex::platform {

using common::Result;
using common::coroutines::Task;

// Generic-password items keyed by (service, account), the way the operating system's keychain
// keeps them. Secrets never leave through logs or settings; this is where they live.
class Keychain {
public:
    virtual ~Keychain() = default;
    // The item's data, or none when there is no such item.
    virtual Task<Result<std::optional<QByteArray>>> read(QString service, QString account) = 0;
    // Creates or replaces the item.
    virtual Task<Result<void>> write(QString service, QString account, QByteArray secret) = 0;
    // Removes the item; removing a missing item succeeds.
    virtual Task<Result<void>> remove(QString service, QString account) = 0;
    // Whether the store this keychain keeps secrets in when it can (the desktop's keyring) does
    // not answer in this run, so that items it holds cannot be read now.
    [[nodiscard]] virtual bool preferredStoreAway() const { return false; }
    // Carries out what earlier runs left for this run's store to do (removals made while it was
    // away); once at the start, before the first read.
    virtual Task<void> settle() { co_return; }
};

// Keeps items in memory only (tests, and a last resort when nothing else can store them).
class InMemoryKeychain final : public Keychain {
public:
    Task<Result<std::optional<QByteArray>>> read(QString service, QString account) override;
    Task<Result<void>> write(QString service, QString account, QByteArray secret) override;
    Task<Result<void>> remove(QString service, QString account) override;

    [[nodiscard]] std::size_t size() const { return m_items.size(); }

private:
    std::map<std::pair<QString, QString>, QByteArray> m_items;
};

// Keeps items in one file readable only by the user (mode 0600), replaced atomically on every
// change. Used where no Secret Service runs. Made, it removes what interrupted writes left
// beside the file (their temporary files, nothing else); a write that fails is logged once, with
// the file and cause. A file that does not parse is put aside whole ("<name>.damaged-<UTC time>",
// logged) and the keychain starts empty, so that the program goes on and new secrets can be
// stored; a file that cannot be read at all fails every call.
class FileKeychain final : public Keychain {
public:
    explicit FileKeychain(QString path);
    Task<Result<std::optional<QByteArray>>> read(QString service, QString account) override;
    Task<Result<void>> write(QString service, QString account, QByteArray secret) override;
    Task<Result<void>> remove(QString service, QString account) override;

    [[nodiscard]] const QString& path() const { return m_path; }

private:
    using Items = std::map<std::pair<QString, QString>, QByteArray>;
    Result<Items> load();
    Result<void> store(const Items& items) const;
    QString m_path;
};

// What the desktop's Secret Service answered to one call, as its client library tells it.
struct SecretServiceAnswer {
    enum class Status { Done, NotFound, Unavailable, Locked, Failed };
    Status status = Status::Done;
    QString message; // the library's words, when not Done
    QByteArray data; // a read's item
};

// The desktop's Secret Service (through QtKeychain). A locked keyring is told as such (the error
// code kKeychainLocked); a session the service no longer knows (its daemon restarted during the
// run) is given up and the call made once more in a new one.
class SecretServiceKeychain final : public Keychain {
public:
    enum class Call { Read, Write, Remove };
    // Carries out one call through the client library.
    using Backend = std::function<Task<SecretServiceAnswer>(Call, QString, QString, QByteArray)>;

    SecretServiceKeychain();
    // `renewSession` drops the library's session, so that its next call opens a new one.
    SecretServiceKeychain(Backend backend, std::function<void()> renewSession);

    Task<Result<std::optional<QByteArray>>> read(QString service, QString account) override;
    Task<Result<void>> write(QString service, QString account, QByteArray secret) override;
    Task<Result<void>> remove(QString service, QString account) override;

    // What a QtKeychain error (QKeychain::Error) with the library's words means.
    [[nodiscard]] static SecretServiceAnswer::Status statusOf(int error, const QString& message);
    // Whether the library's words mean that the session of the call is gone.
    [[nodiscard]] static bool isLostSession(const QString& message);

private:
    Task<SecretServiceAnswer> call(Call call, QString service, QString account, QByteArray data);
    Backend m_backend;
    std::function<void()> m_renewSession;
};

// The keychain of the program: the Secret Service when one answers, otherwise (decided once, at
// the first answer) the file keychain, with one warning in the log. The store is chosen anew at
// every start, and what the user's last run wrote or removed is what the next one reads, whichever
// store each run had:
// - every write or removal in the service takes the file's copy away, so a copy still in the file
//   is newer than the service's: while the service is in use it wins, and moves into the service;
// - a removal made while the service was away (or refused by a locked one) is noted in the file
//   (the item's name only) and carried out in the service at its next call that the service
//   answers; until then the service's copy is not read.
// A failed write or removal is logged once, with its cause.
class SystemKeychain final : public Keychain {
public:
    SystemKeychain(std::shared_ptr<Keychain> primary, std::shared_ptr<Keychain> fallback);
    // The Secret Service with a file under the app's data folder as the fallback.
    static std::shared_ptr<SystemKeychain> createDefault();

    Task<Result<std::optional<QByteArray>>> read(QString service, QString account) override;
    Task<Result<void>> write(QString service, QString account, QByteArray secret) override;
    Task<Result<void>> remove(QString service, QString account) override;

    [[nodiscard]] bool usesFallback() const { return m_useFallback; }
    [[nodiscard]] bool preferredStoreAway() const override { return m_useFallback; }
    Task<void> settle() override;

    // The item of the fallback store that notes removals the service has still to carry out.
    static inline const QString kPendingService = QStringLiteral("tanvex.keychain");
    static inline const QString kPendingAccount = QStringLiteral("pending-removals");

private:
    using ItemName = std::pair<QString, QString>;
    bool switchIfUnavailable(const common::Error& error);
    Task<Result<std::optional<QByteArray>>> moveFromFallback(QString service, QString account, QByteArray kept);
    Task<void> removeFromFallback(QString service, QString account);
    Task<QList<ItemName>> pendingRemovals();
    Task<void> storePendingRemovals(QList<ItemName> names);
    Task<void> notePendingRemoval(ItemName name, bool pending);
    // Carries out the noted removals the service takes; gives those still to do.
    Task<QList<ItemName>> settlePendingRemovals();
    [[nodiscard]] QString fallbackName() const;
    static void logFailure(const QString& action, const QString& service, const QString& account,
                           const common::Error& error);
    std::shared_ptr<Keychain> m_primary;
    std::shared_ptr<Keychain> m_fallback;
    bool m_decided = false;
    bool m_useFallback = false;
};

// Error code carried by Error::code when the keychain service itself is unavailable.
inline constexpr int kKeychainUnavailable = 1;
// Error code carried by Error::code when the keyring is locked (and no prompt unlocked it).
inline constexpr int kKeychainLocked = 2;

} // namespace tanvex::platform
