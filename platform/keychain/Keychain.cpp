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
    // A write that was cut off (a crash, a kill) between making its temporary file and the
    // rename left its temporary file beside it, secrets and all. Nothing of this process
    // writes the file yet.
    if (const int removed = common::utils::removeInterruptedWrites(m_path); removed > 0) {
        qCInfo(lcKeychain).noquote() << "removed" << removed << "files of an interrupted write of" << m_path;
    }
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
    // The user's only from before its first byte; put in place whole or not at all, so a full
    // disk leaves the secrets as they were.
    Result<void> written = common::utils::makePrivateFolder(QFileInfo(m_path).absolutePath());
    if (written) {
        written = common::utils::writeWholeFile(m_path, common::json::toJson(form),
                                                {QFileDevice::ReadOwner | QFileDevice::WriteOwner});
    }
    if (!written) {
        // The one line of the failure: the callers pass the error on without the file's name.
        qCWarning(lcKeychain).noquote()
            << QStringLiteral("Cannot write the keychain file %1: %2").arg(m_path, written.error().message);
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
    qCWarning(lcKeychain).noquote() << "No Secret Service answered; secrets are kept in" << fallbackName()
                                    << "(readable only by you)";
    return true;
}

Task<Result<std::optional<QByteArray>>> SystemKeychain::read(QString service, QString account)
{
    if (!m_useFallback) {
        auto r = co_await m_primary->read(service, account);
        if (r || !switchIfUnavailable(r.error())) {
            m_decided = m_decided || r.has_value();
            if (r && !*r) {
                co_return co_await moveFromFallback(std::move(service), std::move(account));
            }
            co_return r;
        }
    }
    co_return co_await m_fallback->read(std::move(service), std::move(account));
}

// An item the Secret Service does not have may be in the file of a run that had none (a start at
// login before the desktop's keyring was up): it is read from there and moved into the service.
Task<Result<std::optional<QByteArray>>> SystemKeychain::moveFromFallback(QString service, QString account)
{
    const Result<std::optional<QByteArray>> kept = co_await m_fallback->read(service, account);
    if (!kept) {
        qCWarning(lcKeychain).noquote() << QStringLiteral("The secret %1/%2 is not in the Secret Service, and %3: %4")
                                               .arg(service, account, fallbackName(), kept.error().message);
        co_return std::optional<QByteArray>{};
    }
    if (!*kept) {
        co_return std::optional<QByteArray>{};
    }
    if (const Result<void> moved = co_await m_primary->write(service, account, **kept); !moved) {
        // Read from where it is for now; the move is tried again at the next read.
        qCWarning(lcKeychain).noquote() << QStringLiteral("The secret %1/%2 stays in %3: %4")
                                               .arg(service, account, fallbackName(), moved.error().message);
        co_return kept;
    }
    qCInfo(lcKeychain).noquote() << QStringLiteral("The secret %1/%2 moved from %3 into the Secret Service")
                                        .arg(service, account, fallbackName());
    co_await removeFromFallback(std::move(service), std::move(account));
    co_return kept;
}

// A copy the file still holds beside the Secret Service's would come back in a later run
// without the service, older than the one in use.
Task<void> SystemKeychain::removeFromFallback(QString service, QString account)
{
    if (const Result<void> removed = co_await m_fallback->remove(service, account); !removed) {
        qCWarning(lcKeychain).noquote() << QStringLiteral("An old copy of the secret %1/%2 stays in %3: %4")
                                               .arg(service, account, fallbackName(), removed.error().message);
    }
}

Task<Result<void>> SystemKeychain::write(QString service, QString account, QByteArray secret)
{
    if (!m_useFallback) {
        auto r = co_await m_primary->write(service, account, secret);
        if (r || !switchIfUnavailable(r.error())) {
            m_decided = m_decided || r.has_value();
            if (r) {
                co_await removeFromFallback(std::move(service), std::move(account));
            } else {
                logFailure(QStringLiteral("store"), service, account, r.error());
            }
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
            if (r) {
                co_await removeFromFallback(std::move(service), std::move(account));
            } else {
                logFailure(QStringLiteral("remove"), service, account, r.error());
            }
            co_return r;
        }
    }
    co_return co_await m_fallback->remove(std::move(service), std::move(account));
}

QString SystemKeychain::fallbackName() const
{
    const auto* file = dynamic_cast<FileKeychain*>(m_fallback.get());
    return file ? file->path() : QStringLiteral("memory");
}

// The file store logs its own failures, with the file's name.
void SystemKeychain::logFailure(const QString& action, const QString& service, const QString& account,
                                const Error& error)
{
    qCWarning(lcKeychain).noquote() << QStringLiteral("Cannot %1 the secret %2/%3 in the Secret Service: %4")
                                           .arg(action, service, account, error.message);
}

} // namespace tanvex::platform
