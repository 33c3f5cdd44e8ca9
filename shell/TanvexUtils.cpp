#include "shell/TanvexUtils.h"

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/utils/Gzip.h"
#include "common/core/utils/MainBundle.h"
#include "common/core/utils/StringUtils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringDecoder>
#include <QUuid>

#include <stdexcept>

namespace tanvex::shell {

using common::coroutines::CoroutineScope;
using common::coroutines::Task;

TanvexUtils::TanvexUtils(std::shared_ptr<platform::Keychain> keychain, std::shared_ptr<MtlsClientIdentity> mtls)
    : m_keychain(std::move(keychain)), m_mtls(std::move(mtls))
{
}

QString TanvexUtils::deviceIdAccount()
{
    const QString bundleId = common::utils::mainBundle().bundleIdentifier;
    if (bundleId.isEmpty()) {
        throw std::logic_error("The main bundle has no identifier");
    }
    return bundleId + QStringLiteral(".macid");
}

Task<QString> TanvexUtils::loadOrCreateDeviceId()
{
    const QString account = deviceIdAccount();
    const QString service = common::utils::mainBundle().bundleIdentifier;
    const std::shared_ptr<platform::Keychain> keychain = m_keychain;
    const auto stored = co_await keychain->read(service, account);
    if (stored && *stored) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(**stored);
        if (!decoder.hasError()) {
            co_return text.toLower().remove(QLatin1Char('-'));
        }
    }
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().remove(QLatin1Char('-'));
    (void)co_await keychain->write(service, account, id.toUtf8());
    co_return id;
}

QString TanvexUtils::deviceId()
{
    auto scope = CoroutineScope::create(false);
    std::optional<QString> id;
    std::exception_ptr error;
    scope.launch([this, &id, &error]() -> Task<void> {
        try {
            id = co_await loadOrCreateDeviceId();
        } catch (...) {
            error = std::current_exception();
        }
    });
    QEventLoop loop;
    while (!id && !error) {
        loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    if (error) {
        std::rethrow_exception(error);
    }
    return *id;
}

QString TanvexUtils::format(const QString& string, const QStringList& args)
{
    return common::utils::formatTemplate(string, args);
}

std::optional<QByteArray> TanvexUtils::gunzip(const QByteArray& data)
{
    return common::utils::gunzip(data);
}

void TanvexUtils::handleMtlsChallenge(const AuthenticationChallenge& challenge, const ChallengeCompletion& completion)
{
    m_mtls->handleMtlsChallenge(challenge, completion);
}

} // namespace tanvex::shell
