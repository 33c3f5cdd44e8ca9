#pragma once

#include "common/core/coroutines/Sync.h"
#include "platform/keychain/Keychain.h"

#include <QCoreApplication>
#include <QTimer>

namespace tanvex::platform::testing {

// A keychain over items in memory that counts its calls and, as told, is unavailable, is locked
// (refuses every call, as a locked keyring with no prompt to unlock it does), refuses to remove
// items, or answers on a later turn of the event loop (as the desktop's keychain service does).
class ScriptedKeychain final : public Keychain {
public:
    bool unavailable = false;
    bool locked = false;
    bool refusesRemoval = false;
    bool answerLater = false;
    int calls = 0;
    InMemoryKeychain store;

    Task<Result<std::optional<QByteArray>>> read(QString s, QString a) override
    {
        ++calls;
        co_await later();
        if (unavailable || locked) {
            co_return common::failure(refusal());
        }
        co_return co_await store.read(s, a);
    }
    Task<Result<void>> write(QString s, QString a, QByteArray d) override
    {
        ++calls;
        co_await later();
        if (unavailable || locked) {
            co_return common::failure(refusal());
        }
        co_return co_await store.write(s, a, d);
    }
    Task<Result<void>> remove(QString s, QString a) override
    {
        ++calls;
        co_await later();
        if (unavailable || locked) {
            co_return common::failure(refusal());
        }
        if (refusesRemoval) {
            co_return common::failure(common::ErrorKind::Io, QStringLiteral("the item is locked"));
        }
        co_return co_await store.remove(s, a);
    }

private:
    [[nodiscard]] common::Error refusal() const
    {
        if (unavailable) {
            return common::Error(common::ErrorKind::Io, QStringLiteral("no service"), kKeychainUnavailable);
        }
        return common::Error(common::ErrorKind::Io,
                             QStringLiteral("The keyring is locked: Cannot create an item in a locked collection"),
                             kKeychainLocked);
    }
    Task<void> later() const
    {
        if (!answerLater) {
            co_return;
        }
        const common::coroutines::CompletableSignal turned;
        QTimer::singleShot(0, QCoreApplication::instance(), [turned]() { turned.complete(); });
        co_await turned.wait();
    }
};

} // namespace tanvex::platform::testing
