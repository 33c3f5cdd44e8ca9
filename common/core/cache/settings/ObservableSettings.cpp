#include "common/core/cache/settings/ObservableSettings.h"

#include "common/core/cache/settings/SettingsFileFormat.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/result/Error.h"

#include "common/core/utils/files/FileLock.h"
#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSet>
#include <QSettings>
#include <QThread>
#include <QVariant>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <thread>

namespace tanvex::common::settings {

struct ObservableSettings::Entry {
    QString key;
    std::optional<QString> lastSeen;
    Change deliver;
    bool active = true;
};

// The writes of one object take turns in the order they come, before each takes the file's lock:
// that lock orders them with other copies but keeps no queue (a thread that writes again at once
// would take it back before a waiting one looks again).
struct ObservableSettings::WriteTurns {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::uint64_t> waiting; // in order of arrival
    std::uint64_t next = 0;
    bool busy = false;

    // Waits for the caller's turn until `deadline`; false when the deadline comes first.
    bool enter(const QDeadlineTimer& deadline)
    {
        std::unique_lock lock(mutex);
        const std::uint64_t ticket = next++;
        waiting.push_back(ticket);
        const auto mine = [&] { return !busy && waiting.front() == ticket; };
        if (!changed.wait_for(lock, std::chrono::milliseconds(deadline.remainingTime()), mine)) {
            std::erase(waiting, ticket);
            lock.unlock();
            changed.notify_all();
            return false;
        }
        waiting.pop_front();
        busy = true;
        return true;
    }

    void leave()
    {
        {
            std::lock_guard lock(mutex);
            busy = false;
        }
        changed.notify_all();
    }
};

namespace {

Q_LOGGING_CATEGORY(lcSettings, "tanvex.settings")

// How long the start, and a write on the main thread, wait for the lock a write of another
// process holds: the window is held up meanwhile. (The start then leaves leftovers for later; the
// write fails.)
constexpr std::chrono::milliseconds kLockWait{2000};
// How long a write on another thread waits. A writer holds the lock for the few milliseconds of
// its write; one that holds it this long is stuck.
constexpr std::chrono::milliseconds kBackgroundLockWait{11000};
// How often a waiting write looks at the lock again.
constexpr std::chrono::milliseconds kLockPoll{50};

// The stored value as text, the form every kind can be read from (an INI file holds text only;
// an unquoted value with commas comes back as a list).
QString textOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QStringList) {
        return v.toStringList().join(QStringLiteral(", "));
    }
    return v.toString();
}

std::optional<bool> toBoolean(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) {
        return v.toBool();
    }
    const QString t = textOf(v).trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1") {
        return true;
    }
    if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0") {
        return false;
    }
    return std::nullopt;
}

std::optional<qint64> toLong(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool) {
        return v.toBool() ? 1 : 0;
    }
    const QString t = textOf(v).trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (ok) {
        return n;
    }
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d) && d >= double(std::numeric_limits<qint64>::min()) &&
        d < double(std::numeric_limits<qint64>::max())) {
        return qint64(d);
    }
    return std::nullopt;
}

std::optional<double> toDouble(const QVariant& v)
{
    bool ok = false;
    const double d = textOf(v).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// The keys whose text differs between `before` and `after`, or that only one of them holds: those
// of the write and those another copy changed since this one last read the file.
QStringList changedKeys(const QVariantMap& before, const QVariantMap& after)
{
    QStringList changed;
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        const auto now = after.constFind(it.key());
        if (now == after.constEnd() || textOf(*now) != textOf(*it)) {
            changed.append(it.key());
        }
    }
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        if (!before.contains(it.key())) {
            changed.append(it.key());
        }
    }
    return changed;
}

// The cause of a failed step of a write: what the system said (`code`, the errno the step left),
// or else what the file says. (For a write cut short by a full disk or the file size limit, Qt
// says "Unknown error".)
QString causeOf(int code, const QString& fileSays)
{
    return code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : fileSays;
}

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// The lock files of settings that a wait of this process gave up on: another process holds the
// lock and does not let go. Until this process takes one of them again, the main thread no longer
// waits for it: the window was held up once already, and would be at every settings object made
// and every write.
class StuckLocks {
public:
    [[nodiscard]] bool contains(const QString& lockPath)
    {
        std::lock_guard lock(m_mutex);
        return m_paths.contains(lockPath);
    }
    // Whether it was not stuck before.
    bool insert(const QString& lockPath)
    {
        std::lock_guard lock(m_mutex);
        const bool added = !m_paths.contains(lockPath);
        m_paths.insert(lockPath);
        return added;
    }
    void remove(const QString& lockPath)
    {
        std::lock_guard lock(m_mutex);
        m_paths.remove(lockPath);
    }

private:
    std::mutex m_mutex;
    QSet<QString> m_paths;
};

StuckLocks& stuckLocks()
{
    static StuckLocks locks;
    return locks;
}

// Takes `lock` before `deadline`; else why not. A lock file that no live process holds (one a
// killed writer left, empty or not, of any age) is taken at once. On the main thread, a lock an
// earlier wait gave up on is tried once, without waiting.
std::optional<QString> takeLock(utils::FileLock& lock, QDeadlineTimer deadline)
{
    const bool waitedInVain = onMainThread() && stuckLocks().contains(lock.path());
    if (waitedInVain) {
        deadline = QDeadlineTimer(0);
    }
    while (true) {
        const Result<bool> taken = lock.tryLock();
        if (!taken) {
            return QStringLiteral("its lock file cannot be made: ") +
                   causeOf(taken.error().code, taken.error().message);
        }
        if (*taken) {
            stuckLocks().remove(lock.path());
            return std::nullopt;
        }
        if (deadline.hasExpired()) {
            if (waitedInVain) {
                return QStringLiteral("another process holds its lock (and has held it since an earlier wait "
                                      "gave up)");
            }
            if (stuckLocks().insert(lock.path())) {
                qCWarning(lcSettings).noquote() << "another process holds the lock" << lock.path()
                                                << "and does not let go: the main thread no longer waits for it";
            }
            return QStringLiteral("another process holds its lock");
        }
        std::this_thread::sleep_for(std::min(kLockPoll, std::chrono::milliseconds(deadline.remainingTime())));
    }
}

// The file's values (none when it is missing); a failure when it cannot be read, so that no
// write replaces a file that was not read whole.
Result<QVariantMap> readValues(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!file.exists()) {
            return QVariantMap();
        }
        return failure(ErrorKind::Io,
                       QStringLiteral("Cannot read the settings file %1: %2").arg(path, file.errorString()));
    }
    const QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return failure(ErrorKind::Io,
                       QStringLiteral("Cannot read the settings file %1: %2").arg(path, file.errorString()));
    }
    return settingsFileValues(text);
}

} // namespace

ObservableSettings::ObservableSettings(const QString& path)
    : m_path(QFileInfo(path).absoluteFilePath()), m_writeTurns(std::make_unique<WriteTurns>())
{
    // The settings hold the service's shared key material: only their owner may read the file,
    // and the temporary files of a write that was interrupted go (under the lock every write
    // takes, so no running write loses its file).
    if (auto ok = utils::makePrivateFile(m_path); !ok) {
        qCWarning(lcSettings).noquote() << ok.error().message;
    }
    {
        // A lock left by a process killed while it wrote holds nothing (takeLock).
        utils::FileLock lock(m_path + QStringLiteral(".lock"));
        if (!takeLock(lock, QDeadlineTimer(kLockWait))) {
            if (const int removed = utils::removeInterruptedWrites(m_path); removed > 0) {
                qCInfo(lcSettings).noquote() << "removed" << removed << "files of an interrupted write of" << m_path;
            }
        }
    }
    // Read the file as it is now.
    if (auto values = readValues(m_path)) {
        m_values = std::move(*values);
    } else {
        qCWarning(lcSettings).noquote() << values.error().message;
    }
}

std::shared_ptr<ObservableSettings> ObservableSettings::standard()
{
    // The file the native format names (an INI file under the configuration folder).
    const QString path = QSettings(QSettings::NativeFormat, QSettings::UserScope, QCoreApplication::organizationName(),
                                   QCoreApplication::applicationName())
                             .fileName();
    return std::make_shared<ObservableSettings>(path);
}

ObservableSettings::~ObservableSettings()
{
    *m_alive = false;
}

QString ObservableSettings::fileName() const
{
    return m_path;
}

QStringList ObservableSettings::keys() const
{
    std::lock_guard lock(m_mutex);
    return m_values.keys();
}

std::optional<QVariant> ObservableSettings::rawValue(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? std::nullopt : std::optional<QVariant>(*it);
}

std::optional<QString> ObservableSettings::rawText(const QString& key) const
{
    const std::optional<QVariant> v = rawValue(key);
    return v ? std::optional<QString>(textOf(*v)) : std::nullopt;
}

std::optional<bool> ObservableSettings::getBooleanOrNull(const QString& key) const
{
    const std::optional<QVariant> v = rawValue(key);
    return v ? toBoolean(*v) : std::nullopt;
}

std::optional<qint32> ObservableSettings::getIntOrNull(const QString& key) const
{
    const std::optional<qint64> n = getLongOrNull(key);
    return n ? std::optional<qint32>(static_cast<qint32>(*n)) : std::nullopt;
}

std::optional<qint64> ObservableSettings::getLongOrNull(const QString& key) const
{
    const std::optional<QVariant> v = rawValue(key);
    return v ? toLong(*v) : std::nullopt;
}

std::optional<float> ObservableSettings::getFloatOrNull(const QString& key) const
{
    const std::optional<double> d = getDoubleOrNull(key);
    return d ? std::optional<float>(float(*d)) : std::nullopt;
}

std::optional<double> ObservableSettings::getDoubleOrNull(const QString& key) const
{
    const std::optional<QVariant> v = rawValue(key);
    return v ? toDouble(*v) : std::nullopt;
}

std::optional<QString> ObservableSettings::getStringOrNull(const QString& key) const
{
    return rawText(key);
}

void ObservableSettings::mutate(const std::function<void(QVariantMap&)>& change)
{
    const auto failed = [this](const QString& why) {
        return ErrorException(
            Error(ErrorKind::Io, QStringLiteral("Cannot write the settings file %1: %2").arg(m_path, why)));
    };
    QStringList changed;
    {
        // The writes of this object take turns, then the file's lock orders them with those of
        // other copies; the values stay readable while a write waits.
        const QDeadlineTimer deadline(onMainThread() ? kLockWait : kBackgroundLockWait);
        if (!m_writeTurns->enter(deadline)) {
            throw failed(QStringLiteral("an earlier write of this process is still waiting for its lock"));
        }
        const auto leave = qScopeGuard([this] { m_writeTurns->leave(); });
        utils::FileLock fileLock(m_path + QStringLiteral(".lock"));
        if (const auto notTaken = takeLock(fileLock, deadline)) {
            throw failed(*notTaken);
        }
        // What other copies stored since stays: only this call's keys change.
        Result<QVariantMap> values = readValues(m_path);
        if (!values) {
            throw ErrorException(values.error());
        }
        change(*values);
        {
            // Stored whole or not at all: the file is replaced only by the whole text, each step
            // checked; a new file is the owner's alone.
            const utils::OwnerOnlyCreation ownerOnly;
            if (const Result<void> written = utils::writeWholeFile(m_path, settingsFileText(*values)); !written) {
                throw failed(written.error().message);
            }
        }
        std::lock_guard lock(m_mutex);
        changed = changedKeys(m_values, *values);
        m_values = std::move(*values);
    }
    notify(changed);
}

void ObservableSettings::putBoolean(const QString& key, bool value)
{
    mutate([&](QVariantMap& values) { values.insert(key, value); });
}

void ObservableSettings::putInt(const QString& key, qint32 value)
{
    putLong(key, value);
}

void ObservableSettings::putLong(const QString& key, qint64 value)
{
    mutate([&](QVariantMap& values) { values.insert(key, QVariant::fromValue<qlonglong>(value)); });
}

void ObservableSettings::putFloat(const QString& key, float value)
{
    mutate([&](QVariantMap& values) { values.insert(key, value); });
}

void ObservableSettings::putDouble(const QString& key, double value)
{
    mutate([&](QVariantMap& values) { values.insert(key, value); });
}

void ObservableSettings::putString(const QString& key, const QString& value)
{
    mutate([&](QVariantMap& values) { values.insert(key, value); });
}

void ObservableSettings::remove(const QString& key)
{
    mutate([&](QVariantMap& values) { values.remove(key); });
}

void ObservableSettings::clear()
{
    // Every key of the file as it is now, also those another copy stored since this one read it.
    mutate([](QVariantMap& values) { values.clear(); });
}

std::unique_ptr<ObservableSettings::Listener> ObservableSettings::addRawListener(const QString& key, Change deliver,
                                                                                 bool deliverCurrent)
{
    auto entry = std::make_shared<Entry>();
    entry->key = key;
    entry->deliver = std::move(deliver);
    {
        // Resumptions of waiting observers run after the lock is released.
        coroutines::DispatchRegion region;
        std::lock_guard lock(m_notifyMutex);
        entry->lastSeen = rawText(key);
        m_listeners.push_back(entry);
        if (deliverCurrent) {
            entry->deliver();
        }
    }
    return std::make_unique<Listener>(this, entry, m_alive);
}

void ObservableSettings::removeListener(const std::shared_ptr<Entry>& entry)
{
    std::lock_guard lock(m_notifyMutex);
    entry->active = false;
    std::erase(m_listeners, entry);
}

void ObservableSettings::notify(const QStringList& keys)
{
    coroutines::DispatchRegion region;
    std::lock_guard lock(m_notifyMutex);
    const std::vector<std::shared_ptr<Entry>> listeners = m_listeners;
    for (const std::shared_ptr<Entry>& entry : listeners) {
        if (!entry->active || !keys.contains(entry->key)) {
            continue;
        }
        std::optional<QString> now = rawText(entry->key);
        if (now == entry->lastSeen) {
            continue;
        }
        entry->lastSeen = std::move(now);
        entry->deliver();
    }
}

ObservableSettings::Listener::Listener(ObservableSettings* owner, std::shared_ptr<Entry> entry,
                                       std::weak_ptr<bool> alive)
    : m_owner(owner), m_entry(std::move(entry)), m_alive(std::move(alive))
{
}

void ObservableSettings::Listener::deactivate()
{
    if (!m_entry) {
        return;
    }
    if (auto alive = m_alive.lock(); alive && *alive) {
        m_owner->removeListener(m_entry);
    }
    m_entry.reset();
}

} // namespace tanvex::common::settings
