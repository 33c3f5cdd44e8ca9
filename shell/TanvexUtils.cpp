/*
 * Supplies the core with a device id, text formatting, gunzip and TLS challenge answers.
 * loadDeviceId must finish before deviceId is called: it reads or creates the id through the
 * keychain and keeps it in m_deviceId. The other calls pass straight to shared helpers or the
 * handler and need no such order.
 */
#include "shell/TanvexUtils.h"

#include "common/core/utils/Gzip.h"
#include "common/core/utils/MainBundle.h"
#include "common/core/utils/StringUtils.h"

#include <QLoggingCategory>
#include <QStringDecoder>
#include <QUuid>

#include <stdexcept>

namespace tanvex::shell {

using common::Result;
using common::coroutines::Task;

namespace {
Q_LOGGING_CATEGORY(lcUtils, "tanvex.shell.utils")
}

TanvexUtils::TanvexUtils(std::shared_ptr<platform::Keychain> keychain,
                         std::shared_ptr<common::network::MtlsChallengeHandler> mtls)
    : m_keychain(std::move(keychain)), m_mtls(std::move(mtls))
{
}

QString TanvexUtils::deviceIdService()
{
    const QString bundleId = common::utils::mainBundle().bundleIdentifier;
    if (bundleId.isEmpty()) {
        // Stops an empty identifier from becoming a keychain service name; loadOrCreateDeviceId
        // fails here before it reads anything.
        throw std::logic_error("The main bundle has no identifier");
    }
    return bundleId;
}

QString TanvexUtils::deviceIdAccount()
{
    return deviceIdService() + QStringLiteral(".macid");
}

Task<QString> TanvexUtils::loadOrCreateDeviceId()
{
    const QString service = deviceIdService();
    const QString account = deviceIdAccount();
    // The local copy keeps the keychain alive across the suspensions; nothing after the first
    // co_await uses this object's members.
    const std::shared_ptr<platform::Keychain> keychain = m_keychain;
    const auto stored = co_await keychain->read(service, account);
    // The outer test is for a failed read, the inner for a missing item; both lead to a new id.
    if (stored && *stored) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(**stored);
        // Bytes that are not valid UTF-8 are passed over, and the new id is written to the same
        // item.
        if (!decoder.hasError()) {
            co_return text.toLower().remove(QLatin1Char('-'));
        }
    }
    // The text has 36 characters; removing its four hyphens leaves 32.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().remove(QLatin1Char('-'));
    // The id serves this run either way; one that could not be kept is at least told.
    if (const Result<void> written = co_await keychain->write(service, account, id.toUtf8()); !written) {
        qCWarning(lcUtils).noquote() << "Cannot store the device id:" << written.error().message;
    }
    co_return id;
}

Task<void> TanvexUtils::loadDeviceId(std::shared_ptr<TanvexUtils> utils)
{
    // The by-value shared pointer keeps the object alive until the id is assigned.
    const QString id = co_await utils->loadOrCreateDeviceId();
    utils->m_deviceId = id;
}

QString TanvexUtils::deviceId()
{
    if (m_deviceId.isEmpty()) {
        throw std::logic_error("The device id is asked for before it was loaded");
    }
    return m_deviceId;
}

QString TanvexUtils::format(const QString& string, const QStringList& args)
{
    return common::utils::formatTemplate(string, args);
}

std::optional<QByteArray> TanvexUtils::gunzip(const QByteArray& data)
{
    return common::utils::gunzip(data, common::utils::kMaxUnzippedBytes);
}

common::network::MtlsAnswer TanvexUtils::handleMtlsChallenge(const common::network::MtlsChallenge& challenge)
{
    if (!m_mtls) {
        return {};
    }
    return m_mtls->handleMtlsChallenge(challenge);
}

} // namespace tanvex::shell
