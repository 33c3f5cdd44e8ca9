#include "platform/keychain/Keychain.h"

#include "common/core/coroutines/QtAwait.h"
#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"
#include "common/core/utils/json/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <qt6keychain/keychain.h>

namespace tanvex::platform {

namespace {
Q_LOGGING_CATEGORY(lcKeychain, "tanvex.keychain")

using common::Error;
using common::ErrorKind;
using common::failure;

// On-disk form: {"<service>": {"<account>": "<base64 secret>"}}
using FileForm = common::json::OrderedMap<common::json::OrderedMap<QString>>;
} // namespace

Task<Result<std::optional<QByteArray>>> InMemoryKeychain::read(QString service, QString account)
{
    auto it = m_items.find({service, account});
    if (it == m_items.end()) {
        co_return std::optional<QByteArray>{};
    }
    co_return std::optional<QByteArray>{it->second};
}

Task<Result<void>> InMemoryKeychain::write(QString service, QString account, QByteArray secret)
{
    m_items[{service, account}] = std::move(secret);
    co_return Result<void>{};
}

Task<Result<void>> InMemoryKeychain::remove(QString service, QString account)
{
    m_items.erase({service, account});
    co_return Result<void>{};
}

FileKeychain::FileKeychain(QString path) : m_path(std::move(path))
{
}

Result<FileKeychain::Items> FileKeychain::load() const
{
    Items items;
    QFile file(m_path);
    if (!file.exists()) {
        return items;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return failure(ErrorKind::Io, QStringLiteral("Cannot read the keychain file: %1").arg(file.errorString()));
    }
    auto parsed = common::json::fromJson<FileForm>(file.readAll());
    if (!parsed) {
        return failure(ErrorKind::Io, QStringLiteral("The keychain file is damaged: %1").arg(parsed.error().message));
    }
    for (const auto& [service, accounts] : *parsed) {
        for (const auto& [account, encoded] : accounts) {
            items[{service, account}] = QByteArray::fromBase64(encoded.toLatin1());
        }
    }
    return items;
}

Result<void> FileKeychain::store(const Items& items) const
{
    FileForm form;
    for (const auto& [key, secret] : items) {
        common::json::OrderedMap<QString> accounts;
        if (const auto* existing = form.find(key.first)) {
            accounts = *existing;
        }
        accounts.insert(key.second, QString::fromLatin1(secret.toBase64()));
        form.insert(key.first, accounts);
    }
    if (auto folder = common::utils::makePrivateFolder(QFileInfo(m_path).absolutePath()); !folder) {
        return failure(folder.error());
    }
    // The user's only from before its first byte; put in place whole or not at all, so a full
    // disk leaves the secrets as they were.
    const Result<void> written = common::utils::writeWholeFile(m_path, common::json::toJson(form),
                                                               {QFileDevice::ReadOwner | QFileDevice::WriteOwner});
    if (!written) {
        return failure(ErrorKind::Io, QStringLiteral("Cannot write the keychain file: %1").arg(written.error().message),
                       written.error().code);
    }
    return {};
}

Task<Result<std::optional<QByteArray>>> FileKeychain::read(QString service, QString account)
{
    auto items = load();
    if (!items) {
        co_return failure(items.error());
    }
    auto it = items->find({service, account});
    if (it == items->end()) {
        co_return std::optional<QByteArray>{};
    }
    co_return std::optional<QByteArray>{it->second};
}

Task<Result<void>> FileKeychain::write(QString service, QString account, QByteArray secret)
{
    auto items = load();
    if (!items) {
        co_return failure(items.error());
    }
    (*items)[{service, account}] = std::move(secret);
    co_return store(*items);
}

Task<Result<void>> FileKeychain::remove(QString service, QString account)
{
    auto items = load();
    if (!items) {
        co_return failure(items.error());
    }
    if (items->erase({service, account}) == 0) {
        co_return Result<void>{};
    }
    co_return store(*items);
}

namespace {
struct LaterDeleter {
    void operator()(QObject* o) const { o->deleteLater(); }
};

Error keychainError(const QKeychain::Job& job)
{
    const bool unavailable = job.error() == QKeychain::NoBackendAvailable || job.error() == QKeychain::NotImplemented ||
                             job.error() == QKeychain::OtherError;
    return Error(ErrorKind::Io, QStringLiteral("Keychain: %1").arg(job.errorString()),
                 unavailable ? kKeychainUnavailable : 0);
}
} // namespace

Task<Result<std::optional<QByteArray>>> SecretServiceKeychain::read(QString service, QString account)
{
    std::unique_ptr<QKeychain::ReadPasswordJob, LaterDeleter> owner(new QKeychain::ReadPasswordJob(service));
    auto* job = owner.get();
    job->setAutoDelete(false);
    job->setKey(account);
    auto finished = common::coroutines::awaitSignal(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
    if (job->error() == QKeychain::EntryNotFound) {
        co_return std::optional<QByteArray>{};
    }
    if (job->error() != QKeychain::NoError) {
        co_return failure(keychainError(*job));
    }
    co_return std::optional<QByteArray>{job->binaryData()};
}

Task<Result<void>> SecretServiceKeychain::write(QString service, QString account, QByteArray secret)
{
    std::unique_ptr<QKeychain::WritePasswordJob, LaterDeleter> owner(new QKeychain::WritePasswordJob(service));
    auto* job = owner.get();
    job->setAutoDelete(false);
    job->setKey(account);
    job->setBinaryData(secret);
    auto finished = common::coroutines::awaitSignal(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
    if (job->error() != QKeychain::NoError) {
        co_return failure(keychainError(*job));
    }
    co_return Result<void>{};
}

Task<Result<void>> SecretServiceKeychain::remove(QString service, QString account)
{
    std::unique_ptr<QKeychain::DeletePasswordJob, LaterDeleter> owner(new QKeychain::DeletePasswordJob(service));
    auto* job = owner.get();
    job->setAutoDelete(false);
    job->setKey(account);
    auto finished = common::coroutines::awaitSignal(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        co_return failure(keychainError(*job));
    }
    co_return Result<void>{};
}

SystemKeychain::SystemKeychain(std::shared_ptr<Keychain> primary, std::shared_ptr<Keychain> fallback)
    : m_primary(std::move(primary)), m_fallback(std::move(fallback))
{
}

std::shared_ptr<SystemKeychain> SystemKeychain::createDefault()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return std::make_shared<SystemKeychain>(std::make_shared<SecretServiceKeychain>(),
                                            std::make_shared<FileKeychain>(folder + QStringLiteral("/keychain.json")));
}

bool SystemKeychain::switchIfUnavailable(const Error& error)
{
    if (m_decided || error.code != kKeychainUnavailable) {
        return false;
    }
    m_decided = true;
    m_useFallback = true;
    const auto* file = dynamic_cast<FileKeychain*>(m_fallback.get());
    qCWarning(lcKeychain).noquote() << "No Secret Service answered; secrets are kept in"
                                    << (file ? file->path() : QStringLiteral("memory")) << "(readable only by you)";
    return true;
}

Task<Result<std::optional<QByteArray>>> SystemKeychain::read(QString service, QString account)
{
    if (!m_useFallback) {
        auto r = co_await m_primary->read(service, account);
        if (r || !switchIfUnavailable(r.error())) {
            m_decided = m_decided || r.has_value();
            co_return r;
        }
    }
    co_return co_await m_fallback->read(std::move(service), std::move(account));
}

Task<Result<void>> SystemKeychain::write(QString service, QString account, QByteArray secret)
{
    if (!m_useFallback) {
        auto r = co_await m_primary->write(service, account, secret);
        if (r || !switchIfUnavailable(r.error())) {
            m_decided = m_decided || r.has_value();
            co_return r;
        }
    }
    co_return co_await m_fallback->write(std::move(service), std::move(account), std::move(secret));
}

Task<Result<void>> SystemKeychain::remove(QString service, QString account)
{
    if (!m_useFallback) {
        auto r = co_await m_primary->remove(service, account);
        if (r || !switchIfUnavailable(r.error())) {
            m_decided = m_decided || r.has_value();
            co_return r;
        }
    }
    co_return co_await m_fallback->remove(std::move(service), std::move(account));
}

} // namespace tanvex::platform
