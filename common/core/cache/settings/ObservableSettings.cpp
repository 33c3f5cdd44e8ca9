#include "common/core/cache/settings/ObservableSettings.h"

#include "common/core/cache/settings/SettingsFileFormat.h"
#include "common/core/coroutines/Clock.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/result/Error.h"

#include "common/core/utils/files/ExclusiveLock.h"
#include "common/core/utils/files/PrivateFiles.h"
#include "common/core/utils/files/ProcessStart.h"
#include "common/core/utils/files/WholeWrites.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QHash>
#include <QSettings>
#include <QStringDecoder>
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
#include <map>
#include <thread>
#include <unistd.h>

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

    // Waits for the caller's turn, looking every `poll` whether to give up (`giveUp` says why):
    // false, with the reason, when it gives up first.
    bool enter(std::chrono::milliseconds poll, const std::function<std::optional<QString>()>& giveUp, QString& why)
    {
        std::unique_lock lock(mutex);
        const std::uint64_t ticket = next++;
        waiting.push_back(ticket);
        const auto mine = [&] { return !busy && waiting.front() == ticket; };
        // Looked at at once when the turn is not free now: the write before may wait for what
        // the caller should not wait for at all.
        for (auto wait = std::chrono::milliseconds(0); !changed.wait_for(lock, wait, mine); wait = poll) {
            lock.unlock();
            std::optional<QString> reason = giveUp();
            lock.lock();
            if (reason && !mine()) {
                std::erase(waiting, ticket);
                lock.unlock();
                changed.notify_all();
                why = std::move(*reason);
                return false;
            }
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

// How long a holder of the file's lock may show no sign of work (no thread of it that runs or
// waits for the disk, no processor time used) before a wait for it gives up: on the main thread as
// long as the start may hold the window up, elsewhere longer. A holder that works is waited for,
// however slow its disk.
constexpr qint64 kMainThreadPatienceMs = 2000;
constexpr qint64 kBackgroundPatienceMs = 11000;
// How long one holder may keep the lock, however busy it looks, before a wait for it gives up: a
// write holds it for milliseconds, for seconds on a loaded disk.
constexpr qint64 kMainThreadHoldLimitMs = 30000;
constexpr qint64 kBackgroundHoldLimitMs = 120000;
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

// What this process has seen of the holders of the settings' lock files, shared by every wait for
// one: a holder is judged by how long it has shown no sign of work, whichever wait saw it. Once a
// wait on the main thread gave up on a holder, the main thread no longer waits for that one (not
// when another settings object over the file is opened, not when it writes) until this process
// takes the lock again: the window was held up once already, and would be at every settings
// object made and every write.
class LockWatch {
public:
    // While it lives, its thread waits for the lock at `lockPath`.
    class Waiting {
    public:
        Waiting(LockWatch& watch, QString lockPath) : m_watch(watch), m_lockPath(std::move(lockPath))
        {
            std::lock_guard lock(m_watch.m_mutex);
            ++m_watch.m_watched[m_lockPath].waits;
        }
        ~Waiting()
        {
            std::lock_guard lock(m_watch.m_mutex);
            Watched& watched = m_watch.m_watched[m_lockPath];
            // Until a wait looks again, nothing is known of what the holder does meanwhile.
            if (--watched.waits == 0) {
                watched.fresh = true;
            }
        }
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        LockWatch& m_watch;
        QString m_lockPath;
    };

    // Looks at the holder of the lock at `lockPath` for a wait of the main thread or not: why the
    // wait gives up, or none while it goes on (also when nobody holds the lock now: it was let go).
    [[nodiscard]] std::optional<QString> look(const QString& lockPath, bool mainThread, const void* asker)
    {
        const std::optional<utils::LockHolder> holder = utils::ExclusiveLock::holderOf(lockPath);
        if (!holder) {
            return std::nullopt;
        }
        if (holder->inThisProcess && holder->thread == ::gettid()) {
            return QStringLiteral("this thread holds its lock already");
        }
        const pid_t pid = holder->pid;
        const std::optional<utils::ProcessActivity> activity =
            utils::processActivity(pid, holder->inThisProcess ? holder->thread : 0);
        const std::optional<quint64> started =
            pid > 0 && !holder->inThisProcess ? utils::processStartTicks(pid) : std::nullopt;
        const qint64 now = coroutines::clock().monotonicMs();
        const qint64 patience = mainThread ? kMainThreadPatienceMs : kBackgroundPatienceMs;
        const qint64 holdLimit = mainThread ? kMainThreadHoldLimitMs : kBackgroundHoldLimitMs;

        std::lock_guard lock(m_mutex);
        Watched& watched = m_watched[lockPath];
        if (!watched.holder || *watched.holder != *holder || watched.started != started) {
            const int waits = watched.waits;
            watched = Watched{};
            watched.waits = waits;
            watched.holder = holder;
            watched.started = started;
            watched.firstSeenMs = now;
            watched.lastWorkMs = now;
            watched.cpuTicks = activity ? activity->cpuTicks : 0;
        } else if (watched.fresh) {
            watched.firstSeenMs = now;
            watched.lastWorkMs = now;
            watched.cpuTicks = activity ? activity->cpuTicks : 0;
        } else if (activity && !activity->stopped && (activity->working || activity->cpuTicks != watched.cpuTicks)) {
            watched.lastWorkMs = now;
            watched.cpuTicks = activity->cpuTicks;
        }
        watched.fresh = false;

        const QString who = holderName(*holder, lockPath, activity, asker);
        if (mainThread && watched.givenUpOnMainThread) {
            return QStringLiteral("%1 holds its lock (and has held it since an earlier wait gave up)").arg(who);
        }
        const qint64 idle = now - watched.lastWorkMs;
        const qint64 held = now - watched.firstSeenMs;
        if (idle < patience && held < holdLimit) {
            return std::nullopt;
        }
        const QString why =
            idle >= patience
                ? QStringLiteral("%1 holds its lock and has shown no sign of work for %2 s").arg(who).arg(idle / 1000)
                : QStringLiteral("%1 has held its lock for %2 s").arg(who).arg(held / 1000);
        if (mainThread) {
            watched.givenUpOnMainThread = true;
        }
        if (!watched.told) {
            watched.told = true;
            qCWarning(lcSettings).noquote()
                << QStringLiteral("%1 holds the lock %2 and does not let go: %3")
                       .arg(who, lockPath,
                            mainThread ? QStringLiteral("the main thread no longer waits for it")
                                       : QStringLiteral("a write gave up waiting for it"));
        }
        return why;
    }

    // This process took the lock: whatever was seen of holders before is over.
    void taken(const QString& lockPath)
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_watched.find(lockPath);
        if (it != m_watched.end()) {
            const int waits = it->second.waits;
            it->second = Watched{};
            it->second.waits = waits;
        }
    }

    // Which settings object of this process holds the lock at `lockPath` while it writes.
    void setWriter(const QString& lockPath, const void* writer)
    {
        std::lock_guard lock(m_mutex);
        m_writers[lockPath] = writer;
    }
    void clearWriter(const QString& lockPath, const void* writer)
    {
        std::lock_guard lock(m_mutex);
        if (m_writers.value(lockPath) == writer) {
            m_writers.remove(lockPath);
        }
    }

private:
    struct Watched {
        std::optional<utils::LockHolder> holder;
        std::optional<quint64> started; // a later process under the same number is another holder
        qint64 firstSeenMs = 0;
        qint64 lastWorkMs = 0;
        quint64 cpuTicks = 0;
        int waits = 0;
        bool fresh = false;
        bool givenUpOnMainThread = false;
        bool told = false;
    };

    // The holder as the user would name it (m_mutex held).
    QString holderName(const utils::LockHolder& holder, const QString& lockPath,
                       const std::optional<utils::ProcessActivity>& activity, const void* asker) const
    {
        if (holder.inThisProcess) {
            const auto writer = m_writers.constFind(lockPath);
            if (writer == m_writers.constEnd()) {
                return QStringLiteral("another part of this process");
            }
            return *writer == asker ? QStringLiteral("an earlier write of this settings object")
                                    : QStringLiteral("another settings object of this process");
        }
        if (holder.pid <= 0) {
            return QStringLiteral("another process");
        }
        return (activity && activity->stopped ? QStringLiteral("a stopped process (pid %1)")
                                              : QStringLiteral("another process (pid %1)"))
            .arg(holder.pid);
    }

    std::mutex m_mutex;
    std::map<QString, Watched> m_watched;
    QHash<QString, const void*> m_writers;
};

LockWatch& lockWatch()
{
    static LockWatch watch;
    return watch;
}

// Takes `lock` while its holder works; else why not. A lock file that no live process holds (one
// a killed writer left, empty or not, of any age) is taken at once.
std::optional<QString> takeLock(utils::ExclusiveLock& lock, const void* asker)
{
    const bool mainThread = onMainThread();
    const LockWatch::Waiting waiting(lockWatch(), lock.path());
    while (true) {
        const Result<bool> taken = lock.tryLock();
        if (!taken) {
            return QStringLiteral("its lock file cannot be made: ") +
                   causeOf(taken.error().code, taken.error().message);
        }
        if (*taken) {
            lockWatch().taken(lock.path());
            return std::nullopt;
        }
        if (std::optional<QString> why = lockWatch().look(lock.path(), mainThread, asker)) {
            return why;
        }
        std::this_thread::sleep_for(kLockPoll);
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

// What took the place of the settings file and cannot be read as one (a folder, bytes that are
// no text) is kept aside whole, and the settings that could be read from it stay; otherwise every
// write would fail on it, or the next write would replace it with what little was read.
void putAsideIfDamaged(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        return;
    }
    QSettings::SettingsMap readable;
    QString why;
    if (!info.isFile()) {
        why = QStringLiteral("it is not a file");
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return; // not damaged, only not readable now: left as it is, and every write says so
        }
        const QByteArray text = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            return;
        }
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = utf8(text);
        if (!text.contains('\0') && !utf8.hasError()) {
            return;
        }
        why = QStringLiteral("it is not text");
        readable = settingsFileValues(text);
    }
    const Result<QString> aside = utils::putDamagedFileAside(path);
    if (!aside) {
        qCWarning(lcSettings).noquote()
            << QStringLiteral("The settings file %1 cannot be read (%2): %3").arg(path, why, aside.error().message);
        return;
    }
    if (!readable.isEmpty()) {
        const utils::OwnerOnlyCreation ownerOnly;
        if (const Result<void> written = utils::writeWholeFile(path, settingsFileText(readable)); !written) {
            qCWarning(lcSettings).noquote() << QStringLiteral("The settings read from the damaged file %1 are not stored: %2")
                                                   .arg(path, written.error().message);
        }
    }
    qCWarning(lcSettings).noquote()
        << QStringLiteral("The settings file %1 cannot be read (%2): it is kept as %3, and the %4 settings that could be "
                          "read from it stay")
               .arg(path, why, *aside)
               .arg(readable.size());
}

} // namespace

ObservableSettings::ObservableSettings(const QString& path)
    : m_path(QFileInfo(path).absoluteFilePath()), m_writeTurns(std::make_unique<WriteTurns>())
{
    // The temporary files of a write that was interrupted go, and a file that cannot be read is
    // kept aside (under the lock every write takes, so no running write loses its file).
    {
        // A lock left by a process killed while it wrote holds nothing (takeLock).
        utils::ExclusiveLock lock(m_path + QStringLiteral(".lock"));
        if (!takeLock(lock, this)) {
            if (const int removed = utils::removeInterruptedWrites(m_path); removed > 0) {
                qCInfo(lcSettings).noquote() << "removed" << removed << "files of an interrupted write of" << m_path;
            }
            putAsideIfDamaged(m_path);
        }
    }
    // The settings hold the service's shared key material: only their owner may read the file.
    if (auto ok = utils::makePrivateFile(m_path); !ok) {
        qCWarning(lcSettings).noquote() << ok.error().message;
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
        // other copies; the values stay readable while a write waits. A write waits for the one
        // before as long as what that one waits for works (the holder of the file's lock).
        const QString lockPath = m_path + QStringLiteral(".lock");
        const bool mainThread = onMainThread();
        QString why;
        {
            const LockWatch::Waiting waiting(lockWatch(), lockPath);
            const auto giveUp = [&] { return lockWatch().look(lockPath, mainThread, this); };
            if (!m_writeTurns->enter(kLockPoll, giveUp, why)) {
                throw failed(QStringLiteral("an earlier write of this process is still waiting for its lock: ") + why);
            }
        }
        const auto leave = qScopeGuard([this] { m_writeTurns->leave(); });
        const auto written = qScopeGuard([this, &lockPath] { lockWatch().clearWriter(lockPath, this); });
        utils::ExclusiveLock fileLock(lockPath);
        if (const auto notTaken = takeLock(fileLock, this)) {
            throw failed(*notTaken);
        }
        lockWatch().setWriter(lockPath, this);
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
