/*
 * Keeps secrets under a service and an account name, in memory, in a JSON file or in the desktop's
 * Secret Service, and joins two such stores into one that copes with a missing service.
 * SystemKeychain starts with its primary store and switches to the fallback if the service proves
 * unavailable before any call to it has succeeded. Calls that go to the primary first carry out
 * removals noted earlier, and a read prefers a copy left in the fallback, which it moves over.
 * Those notes lie in the fallback store too. A missing item is a successful empty answer, not an
 * error.
 */
#include "platform/keychain/Keychain.h"

#include "common/core/coroutines/QtAwait.h"
#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"
#include "common/core/utils/json/Json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QDateTime>
#include <QStandardPaths>

#include <qt6keychain/keychain.h>

#include <dlfcn.h>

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
    // Erasing a name that is not there is a success as well, so callers need not look first.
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

// Reads and parses the whole file at every call; nothing is cached between calls. A failure here
// means that the content is unknown, and write() and remove() then stop before they store
// anything.
Result<FileKeychain::Items> FileKeychain::load()
{
    Items items;
    QFile file(m_path);
    // No file yet is an empty keychain; the first store() creates it.
    if (!file.exists()) {
        return items;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return failure(ErrorKind::Io, QStringLiteral("Cannot read the keychain file: %1").arg(file.errorString()));
    }
    auto parsed = common::json::fromJson<FileForm>(file.readAll());
    file.close();
    if (!parsed) {
        // Kept whole for whoever wants to look into it; the keychain goes on without its items, as
        // if they had never been stored (their owners store them anew).
        const Result<QString> aside = common::utils::putDamagedFileAside(m_path);
        // An empty result here would let the next write replace the damaged file, so without a
        // copy put aside the call fails.
        if (!aside) {
            return failure(ErrorKind::Io, QStringLiteral("The keychain file is damaged (%1) and cannot be put aside")
                                              .arg(parsed.error().message));
        }
        qCWarning(lcKeychain).noquote()
            << QStringLiteral("The keychain file %1 is damaged (%2): it is kept as %3, and the secrets it held are "
                              "stored anew")
                   .arg(m_path, parsed.error().message, *aside);
        return items;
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
        // Turns the flat map into the nested form. With ("s","a") and ("s","b"), the second round
        // takes out {"a": ...} under "s", adds "b" and puts the map back under "s".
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
    // If the folder cannot be made, the file is not tried, and the folder's error goes through the
    // same report below.
    if (written) {
        written = common::utils::writeWholeFile(m_path, common::json::toJson(form),
                                                {QFileDevice::ReadOwner | QFileDevice::WriteOwner});
    }
    if (!written) {
        // The one line of the failure: the callers pass the error on without the file's name.
        qCWarning(lcKeychain).noquote()
            << QStringLiteral("Cannot write the keychain file %1: %2").arg(m_path, written.error().message);
        // The code of the underlying error is passed on, so a caller can still tell the cause
        // apart.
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
    // No co_await stands between load() and store(), so another coroutine on the same thread
    // cannot change the file in between and have its change overwritten.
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
    // Nothing was erased, so the file is not rewritten, nor created if it was missing.
    if (items->erase({service, account}) == 0) {
        co_return Result<void>{};
    }
    co_return store(*items);
}

namespace {
// Deletion through the event loop keeps a job alive until a signal emission it may still be in has
// returned.
struct LaterDeleter {
    void operator()(QObject* o) const { o->deleteLater(); }
};

using Answer = SecretServiceAnswer;

// One call through QtKeychain's job of that kind.
Task<Answer> qtKeychainCall(SecretServiceKeychain::Call call, QString service, QString account, QByteArray data)
{
    std::unique_ptr<QKeychain::Job, LaterDeleter> owner;
    switch (call) {
    case SecretServiceKeychain::Call::Read: owner.reset(new QKeychain::ReadPasswordJob(service)); break;
    case SecretServiceKeychain::Call::Write: {
        auto* writing = new QKeychain::WritePasswordJob(service);
        // Binary here and in binaryData() below, so a secret that is not valid text comes back
        // byte for byte.
        writing->setBinaryData(data);
        owner.reset(writing);
        break;
    }
    case SecretServiceKeychain::Call::Remove: owner.reset(new QKeychain::DeletePasswordJob(service)); break;
    }
    QKeychain::Job* job = owner.get();
    // QtKeychain jobs delete themselves once finished by default. Here the error and the data are
    // read after that, and owner does the deleting.
    job->setAutoDelete(false);
    job->setKey(account);
    // The wait has to be created before start(): made afterwards, it could miss a finished signal
    // already sent.
    auto finished = common::coroutines::awaitSignal(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
    Answer answer{SecretServiceKeychain::statusOf(job->error(), job->errorString()), {}, {}};
    if (answer.status == Answer::Status::Done) {
        if (call == SecretServiceKeychain::Call::Read) {
            answer.data = static_cast<QKeychain::ReadPasswordJob*>(job)->binaryData();
        }
    } else {
        answer.message = job->errorString();
    }
    co_return answer;
}

// QtKeychain reaches the Secret Service through libsecret, loaded at its first use, which keeps
// one session with the service for the process: once the keyring's daemon restarted, every call
// in it fails. Dropping libsecret's connection makes its next call open a new one.
void renewLibsecretSession()
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process. That handle counts
    // as one more reference, which the dlclose() below gives back without unloading the library
    // under its other users.
    void* library = ::dlopen("libsecret-1.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) {
        return; // not loaded: no session to renew
    }
    if (auto* disconnect = reinterpret_cast<void (*)()>(::dlsym(library, "secret_service_disconnect"))) {
        disconnect();
    }
    ::dlclose(library);
}

// Only the Unavailable and Locked answers get a code of their own. switchIfUnavailable() acts on
// the first one alone, so a locked keyring does not send secrets to the fallback.
Error errorOf(const Answer& answer)
{
    switch (answer.status) {
    case Answer::Status::Unavailable:
        return Error(ErrorKind::Io, QStringLiteral("Keychain: %1").arg(answer.message), kKeychainUnavailable);
    case Answer::Status::Locked:
        return Error(ErrorKind::Io, QStringLiteral("The keyring is locked: %1").arg(answer.message), kKeychainLocked);
    case Answer::Status::Done:
    case Answer::Status::NotFound:
    case Answer::Status::Failed: break;
    }
    return Error(ErrorKind::Io, QStringLiteral("Keychain: %1").arg(answer.message));
}
} // namespace

SecretServiceKeychain::SecretServiceKeychain() : SecretServiceKeychain(qtKeychainCall, renewLibsecretSession) {}

// Takes any function that carries out a call, so the retry and the mapping of answers work without
// a real service behind them.
SecretServiceKeychain::SecretServiceKeychain(Backend backend, std::function<void()> renewSession)
    : m_backend(std::move(backend)), m_renewSession(std::move(renewSession))
{
}

// The order of the checks matters, since QtKeychain reports several conditions as OtherError. With
// that code, "Cannot create an item in a locked collection" gives Locked, "The session does not
// exist" gives Failed, and "Connection refused" gives Unavailable.
SecretServiceAnswer::Status SecretServiceKeychain::statusOf(int error, const QString& message)
{
    using Status = SecretServiceAnswer::Status;
    switch (error) {
    case QKeychain::NoError: return Status::Done;
    case QKeychain::EntryNotFound: return Status::NotFound;
    default: break;
    }
    // libsecret's words for a locked collection or item ("Cannot create an item in a locked
    // collection"); QtKeychain gives them as a refused access or as another error.
    if (error == QKeychain::AccessDenied || message.contains(QStringLiteral("locked"), Qt::CaseInsensitive)) {
        return Status::Locked;
    }
    // Must come before the test for Unavailable, which takes in every other OtherError: Failed
    // makes call() try again, while Unavailable could make SystemKeychain switch to its fallback.
    if (error == QKeychain::OtherError && isLostSession(message)) {
        return Status::Failed;
    }
    const bool unavailable =
        error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented || error == QKeychain::OtherError;
    return unavailable ? Status::Unavailable : Status::Failed;
}

// Needs both the word "session" and a phrase for something gone, in any case. "Session does not
// exist" matches; "Cannot open session" and "No such object" do not.
bool SecretServiceKeychain::isLostSession(const QString& message)
{
    if (!message.contains(QStringLiteral("session"), Qt::CaseInsensitive)) {
        return false;
    }
    for (const char* gone : {"does not exist", "doesn't exist", "no such", "unknown"}) {
        if (message.contains(QLatin1String(gone), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// Repeats a call once at most, and only after a lost session; the second answer is returned
// whatever it is. The first call gets copies of the arguments, because the second one may still
// need them.
Task<SecretServiceAnswer> SecretServiceKeychain::call(Call call, QString service, QString account, QByteArray data)
{
    SecretServiceAnswer answer = co_await m_backend(call, service, account, data);
    if (answer.status == SecretServiceAnswer::Status::Failed && isLostSession(answer.message)) {
        qCInfo(lcKeychain).noquote() << QStringLiteral("The Secret Service lost its session (%1); a new one is opened")
                                            .arg(answer.message);
        // renewSession may be empty; the call is repeated all the same.
        if (m_renewSession) {
            m_renewSession();
        }
        answer = co_await m_backend(call, std::move(service), std::move(account), std::move(data));
    }
    co_return answer;
}

Task<Result<std::optional<QByteArray>>> SecretServiceKeychain::read(QString service, QString account)
{
    const Answer answer = co_await call(Call::Read, std::move(service), std::move(account), {});
    switch (answer.status) {
    case Answer::Status::Done: co_return std::optional<QByteArray>{answer.data};
    case Answer::Status::NotFound: co_return std::optional<QByteArray>{};
    default: co_return failure(errorOf(answer));
    }
}

Task<Result<void>> SecretServiceKeychain::write(QString service, QString account, QByteArray secret)
{
    const Answer answer = co_await call(Call::Write, std::move(service), std::move(account), std::move(secret));
    if (answer.status != Answer::Status::Done) {
        co_return failure(errorOf(answer));
    }
    co_return Result<void>{};
}

Task<Result<void>> SecretServiceKeychain::remove(QString service, QString account)
{
    const Answer answer = co_await call(Call::Remove, std::move(service), std::move(account), {});
    // NotFound counts as removed, as in the other stores. settlePendingRemovals() relies on it: a
    // noted item that the service does not hold is then struck off the list.
    if (answer.status != Answer::Status::Done && answer.status != Answer::Status::NotFound) {
        co_return failure(errorOf(answer));
    }
    co_return Result<void>{};
}

// Both stores are used without a null check, so both have to be given.
SystemKeychain::SystemKeychain(std::shared_ptr<Keychain> primary, std::shared_ptr<Keychain> fallback)
    : m_primary(std::move(primary)), m_fallback(std::move(fallback))
{
}

// AppDataLocation depends on the application's and organization's names, so these must be set
// before this call or the file is looked for elsewhere. Creating the file store also clears away
// leftovers of interrupted writes.
std::shared_ptr<SystemKeychain> SystemKeychain::createDefault()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return std::make_shared<SystemKeychain>(std::make_shared<SecretServiceKeychain>(),
                                            std::make_shared<FileKeychain>(folder + QStringLiteral("/keychain.json")));
}

// The one place that turns the fallback on. It returns true only for the call that switches, which
// then goes on with the fallback. Once a call to the primary has succeeded, m_decided is set and a
// later outage is returned as an error, so that secrets do not end up split between two stores
// within a run.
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

// On-disk form of the noted removals: [["<service>", "<account>"], ...]
Task<QList<SystemKeychain::ItemName>> SystemKeychain::pendingRemovals()
{
    QList<ItemName> names;
    // The notes are an ordinary item under a reserved name, so with a file as fallback they
    // outlast the run.
    const Result<std::optional<QByteArray>> noted = co_await m_fallback->read(kPendingService, kPendingAccount);
    // The first test is for a failed read, the second for a read that found no notes; both give an
    // empty list.
    if (!noted || !*noted) {
        co_return names;
    }
    const auto parsed = common::json::fromJson<QList<QList<QString>>>(QByteArrayView(**noted));
    if (!parsed) {
        qCWarning(lcKeychain).noquote() << QStringLiteral("The removals noted in %1 do not parse: %2")
                                               .arg(fallbackName(), parsed.error().message);
        co_return names;
    }
    for (const QList<QString>& pair : *parsed) {
        // An entry that is not exactly a service and an account is passed over, and the others are
        // still used.
        if (pair.size() == 2) {
            names.append({pair[0], pair[1]});
        }
    }
    co_return names;
}

Task<void> SystemKeychain::storePendingRemovals(QList<ItemName> names)
{
    Result<void> stored;
    // An empty list takes the item away instead of storing an empty array. A failure in either
    // case is only logged, and the caller goes on.
    if (names.isEmpty()) {
        stored = co_await m_fallback->remove(kPendingService, kPendingAccount);
    } else {
        QList<QList<QString>> form;
        for (const auto& [service, account] : names) {
            form.append({service, account});
        }
        stored = co_await m_fallback->write(kPendingService, kPendingAccount, common::json::toJson(form));
    }
    if (!stored) {
        qCWarning(lcKeychain).noquote() << QStringLiteral("The removals still to carry out in the Secret Service "
                                                          "cannot be noted in %1: %2")
                                               .arg(fallbackName(), stored.error().message);
    }
}

// Adds the name if pending is true and strikes it off if false. The list is read afresh, because
// settlePendingRemovals() may have rewritten it since the caller got its copy.
Task<void> SystemKeychain::notePendingRemoval(ItemName name, bool pending)
{
    QList<ItemName> names = co_await pendingRemovals();
    // The list already says what is wanted: the name is on it and should be, or is off it and
    // should be. Nothing is written then.
    if (names.contains(name) == pending) {
        co_return;
    }
    if (pending) {
        names.append(name);
    } else {
        names.removeAll(name);
    }
    co_await storePendingRemovals(std::move(names));
}

// Tries each noted removal in the primary store and returns those still open. read() uses the
// result to hide the service's outdated copy, write() and remove() to strike off a name they have
// just dealt with.
Task<QList<SystemKeychain::ItemName>> SystemKeychain::settlePendingRemovals()
{
    const QList<ItemName> names = co_await pendingRemovals();
    if (names.isEmpty()) {
        co_return names;
    }
    QList<ItemName> left;
    for (const auto& name : names) {
        // An earlier round may have switched to the fallback. With A and B noted and no service
        // answering, A causes the switch and B is kept without another call.
        if (m_useFallback) {
            left.append(name);
            continue;
        }
        const Result<void> removed = co_await m_primary->remove(name.first, name.second);
        if (removed) {
            // A removal that worked proves that the service is there, so this run no longer
            // switches to the fallback.
            m_decided = true;
            qCInfo(lcKeychain).noquote()
                << QStringLiteral("The secret %1/%2, removed while the Secret Service was away, is removed from it")
                       .arg(name.first, name.second);
            continue;
        }
        left.append(name);
        if (!switchIfUnavailable(removed.error())) {
            logFailure(QStringLiteral("remove"), name.first, name.second, removed.error());
        }
    }
    // left keeps the order of names, so the two differ only if something was removed; otherwise
    // the notes are not rewritten.
    if (left != names) {
        co_await storePendingRemovals(left);
    }
    co_return left;
}

Task<void> SystemKeychain::settle()
{
    // Carries out noted removals without waiting for a read or write. With the fallback in use
    // there is no service to ask.
    if (!m_useFallback) {
        (void)co_await settlePendingRemovals();
    }
}

Task<Result<std::optional<QByteArray>>> SystemKeychain::read(QString service, QString account)
{
    if (!m_useFallback) {
        const QList<ItemName> pending = co_await settlePendingRemovals();
        // Checked again after each wait: settling, or another call running meanwhile, may have
        // switched to the fallback.
        if (!m_useFallback) {
            // Comes before the look into the file and the service, since the service still holds
            // the secret that was removed.
            if (pending.contains(ItemName{service, account})) {
                // Removed by a run without the service; the service's copy is older than that.
                co_return std::optional<QByteArray>{};
            }
            // A copy in the file is newer than the service's: every change in the service takes
            // the file's copy away.
            const Result<std::optional<QByteArray>> kept = co_await m_fallback->read(service, account);
            if (!kept) {
                qCWarning(lcKeychain).noquote()
                    << QStringLiteral("The secret %1/%2 is looked for in the Secret Service only: %3: %4")
                           .arg(service, account, fallbackName(), kept.error().message);
            } else if (*kept) {
                // The caller gets the file's copy whether or not the move works.
                co_return co_await moveFromFallback(std::move(service), std::move(account), **kept);
            }
            if (!m_useFallback) {
                auto r = co_await m_primary->read(service, account);
                // A success, or an error that causes no switch, is the final answer. Only the call
                // that switches falls through to the fallback below.
                if (r || !switchIfUnavailable(r.error())) {
                    // Finding no such item is a success too, and settles that the service is in
                    // use.
                    m_decided = m_decided || r.has_value();
                    co_return r;
                }
            }
        }
    }
    co_return co_await m_fallback->read(std::move(service), std::move(account));
}

// A copy in the file was written by a run without the service (a start at login before the
// desktop's keyring was up) after anything the service holds: it is moved into the service.
Task<Result<std::optional<QByteArray>>> SystemKeychain::moveFromFallback(QString service, QString account,
                                                                         QByteArray kept)
{
    // Written to the service first and taken from the file only after that has worked, so a
    // failure between the two steps leaves at least one copy.
    if (const Result<void> moved = co_await m_primary->write(service, account, kept); !moved) {
        if (!switchIfUnavailable(moved.error())) {
            // Read from where it is for now; the move is tried again at the next read.
            qCWarning(lcKeychain).noquote() << QStringLiteral("The secret %1/%2 stays in %3: %4")
                                                   .arg(service, account, fallbackName(), moved.error().message);
        }
        co_return std::optional<QByteArray>{std::move(kept)};
    }
    m_decided = true;
    qCInfo(lcKeychain).noquote() << QStringLiteral("The secret %1/%2 moved from %3 into the Secret Service")
                                        .arg(service, account, fallbackName());
    co_await removeFromFallback(std::move(service), std::move(account));
    co_return std::optional<QByteArray>{std::move(kept)};
}

// A copy the file still holds beside the Secret Service's would come back in a later run
// without the service, older than the one in use.
Task<void> SystemKeychain::removeFromFallback(QString service, QString account)
{
    // A failure is logged and not returned: the caller's own change in the service has already
    // been made or refused.
    if (const Result<void> removed = co_await m_fallback->remove(service, account); !removed) {
        qCWarning(lcKeychain).noquote() << QStringLiteral("An old copy of the secret %1/%2 stays in %3: %4")
                                               .arg(service, account, fallbackName(), removed.error().message);
    }
}

Task<Result<void>> SystemKeychain::write(QString service, QString account, QByteArray secret)
{
    if (!m_useFallback) {
        const QList<ItemName> pending = co_await settlePendingRemovals();
        if (!m_useFallback) {
            // The secret is passed as a copy, because the fallback at the end needs it if this
            // call causes the switch.
            auto r = co_await m_primary->write(service, account, secret);
            if (r || !switchIfUnavailable(r.error())) {
                m_decided = m_decided || r.has_value();
                if (r) {
                    co_await removeFromFallback(service, account);
                    // The note has to go, or the next settlePendingRemovals() would delete the
                    // secret just stored.
                    if (pending.contains(ItemName{service, account})) {
                        co_await notePendingRemoval({std::move(service), std::move(account)}, false);
                    }
                } else {
                    logFailure(QStringLiteral("store"), service, account, r.error());
                }
                co_return r;
            }
        }
    }
    // From here on the file holds the newest value; moveFromFallback() carries it into the service
    // at a read in a later run.
    co_return co_await m_fallback->write(std::move(service), std::move(account), std::move(secret));
}

Task<Result<void>> SystemKeychain::remove(QString service, QString account)
{
    if (!m_useFallback) {
        const QList<ItemName> pending = co_await settlePendingRemovals();
        if (!m_useFallback) {
            auto r = co_await m_primary->remove(service, account);
            if (r || !switchIfUnavailable(r.error())) {
                m_decided = m_decided || r.has_value();
                // Done even if the service refused: a copy left in the file would count as the
                // newer one and be moved into the service by a later read.
                co_await removeFromFallback(service, account);
                if (r) {
                    if (pending.contains(ItemName{service, account})) {
                        co_await notePendingRemoval({std::move(service), std::move(account)}, false);
                    }
                } else {
                    // Carried out once the service lets it (a locked keyring, unlocked later).
                    logFailure(QStringLiteral("remove"), service, account, r.error());
                    // The caller still gets the error, but with the note in place a later read()
                    // in the service answers that there is no such secret.
                    co_await notePendingRemoval({std::move(service), std::move(account)}, true);
                }
                co_return r;
            }
        }
    }
    // The service may hold a copy of an earlier run: it goes when the service is back.
    Result<void> removed = co_await m_fallback->remove(service, account);
    // Noted only if the file's copy is gone; if that failed, the caller gets the error and no
    // removal is left to carry out later.
    if (removed) {
        co_await notePendingRemoval({std::move(service), std::move(account)}, true);
    }
    co_return removed;
}

// Serves the log messages only; a fallback that is not a file store is called memory.
QString SystemKeychain::fallbackName() const
{
    const auto* file = dynamic_cast<FileKeychain*>(m_fallback.get());
    return file ? file->path() : QStringLiteral("memory");
}

// The file store logs its own failures, with the file's name.
void SystemKeychain::logFailure(const QString& action, const QString& service, const QString& account,
                                const Error& error)
{
    // The values go into a single arg() call: with chained calls, a %1 inside a name or an error
    // text would be replaced as well. The secret itself is not logged.
    qCWarning(lcKeychain).noquote() << QStringLiteral("Cannot %1 the secret %2/%3 in the Secret Service: %4")
                                           .arg(action, service, account, error.message);
}

} // namespace tanvex::platform
