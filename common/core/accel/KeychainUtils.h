#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"
#include "platform/keychain/Keychain.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace tanvex::common::accel {

// Generic-password items of the application's keychain service, and the persistent references
// that a system VPN profile carries instead of a password.
class KeychainUtils {
public:
    // `serviceName`: the application's bundle identifier.
    KeychainUtils(std::shared_ptr<platform::Keychain> keychain, QString serviceName);

    // Writes or replaces the item's value.
    coroutines::Task<Result<void>> keychainSet(QString key, QString value);
    // The item's persistent reference, or none when there is no such item (or it cannot be read).
    coroutines::Task<std::optional<QByteArray>> keychainRef(QString key);

    // The (service, account) that a reference made by keychainRef names; none for anything else.
    [[nodiscard]] static std::optional<std::pair<QString, QString>> resolveRef(const QByteArray& reference);

    [[nodiscard]] const QString& serviceName() const { return m_serviceName; }

private:
    std::shared_ptr<platform::Keychain> m_keychain;
    QString m_serviceName;
};

} // namespace tanvex::common::accel
