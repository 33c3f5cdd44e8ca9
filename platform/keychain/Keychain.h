#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"

#include <QByteArray>
#include <QString>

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
// the file and cause.
class FileKeychain final : public Keychain {
public:
    explicit FileKeychain(QString path);
    Task<Result<std::optional<QByteArray>>> read(QString service, QString account) override;
    Task<Result<void>> write(QString service, QString account, QByteArray secret) override;
    Task<Result<void>> remove(QString service, QString account) override;

    [[nodiscard]] const QString& path() const { return m_path; }

private:
    using Items = std::map<std::pair<QString, QString>, QByteArray>;
    Result<Items> load() const;
    Result<void> store(const Items& items) const;
    QString m_path;
};

// The desktop's Secret Service (through QtKeychain).
class SecretServiceKeychain final : public Keychain {
public:
    Task<Result<std::optional<QByteArray>>> read(QString service, QString account) override;
    Task<Result<void>> write(QString service, QString account, QByteArray secret) override;
    Task<Result<void>> remove(QString service, QString account) override;
};

// The keychain of the program: the Secret Service when one answers, otherwise (decided once, at
// the first answer) the file keychain, with one warning in the log. The store is chosen anew at
// every start, so while the Secret Service is in use an item it lacks is looked for in the file
// too (a run without the service kept it there) and moved into the service; a write or removal
// in the service also removes the file's copy. A failed write or removal is logged once, with
// its cause.
class SystemKeychain final : public Keychain {
public:
    SystemKeychain(std::shared_ptr<Keychain> primary, std::shared_ptr<Keychain> fallback);
    // The Secret Service with a file under the app's data folder as the fallback.
    static std::shared_ptr<SystemKeychain> createDefault();

    Task<Result<std::optional<QByteArray>>> read(QString service, QString account) override;
    Task<Result<void>> write(QString service, QString account, QByteArray secret) override;
    Task<Result<void>> remove(QString service, QString account) override;

    [[nodiscard]] bool usesFallback() const { return m_useFallback; }

private:
    bool switchIfUnavailable(const common::Error& error);
    Task<Result<std::optional<QByteArray>>> moveFromFallback(QString service, QString account);
    Task<void> removeFromFallback(QString service, QString account);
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

} // namespace tanvex::platform
