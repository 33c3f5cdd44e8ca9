/*
 * Stores values as keychain items of one service and turns an item into a textual reference that
 * can be resolved back to its service and account. The reference carries names only, never the
 * value.
 */
#include "common/core/accel/KeychainUtils.h"

#include <QList>

namespace tanvex::common::accel {

namespace {
const QByteArray kRefPrefix = QByteArrayLiteral("keychain-ref:");
}

KeychainUtils::KeychainUtils(std::shared_ptr<platform::Keychain> keychain, QString serviceName)
    : m_keychain(std::move(keychain)), m_serviceName(std::move(serviceName))
{
}

coroutines::Task<Result<void>> KeychainUtils::keychainSet(QString key, QString value)
{
    // The local copy keeps the keychain alive in the coroutine frame while the write is pending.
    auto keychain = m_keychain;
    co_return co_await keychain->write(m_serviceName, key, value.toUtf8());
}

coroutines::Task<std::optional<QByteArray>> KeychainUtils::keychainRef(QString key)
{
    auto keychain = m_keychain;
    const Result<std::optional<QByteArray>> item = co_await keychain->read(m_serviceName, key);
    if (!item || !item->has_value()) {
        co_return std::nullopt;
    }
    // Base64 has no ':', so the separator stays unambiguous whatever the names contain: service
    // "app" and key "k" give "keychain-ref:YXBw:aw==".
    co_return kRefPrefix + m_serviceName.toUtf8().toBase64() + ':' + key.toUtf8().toBase64();
}

std::optional<std::pair<QString, QString>> KeychainUtils::resolveRef(const QByteArray& reference)
{
    if (!reference.startsWith(kRefPrefix)) {
        return std::nullopt;
    }
    const QList<QByteArray> parts = reference.mid(kRefPrefix.size()).split(':');
    // Only the number of parts is checked; an empty part decodes to an empty string.
    if (parts.size() != 2) {
        return std::nullopt;
    }
    return std::pair{QString::fromUtf8(QByteArray::fromBase64(parts[0])),
                     QString::fromUtf8(QByteArray::fromBase64(parts[1]))};
}

} // namespace tanvex::common::accel
