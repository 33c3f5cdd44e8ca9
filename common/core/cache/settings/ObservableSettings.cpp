#include "common/core/cache/settings/ObservableSettings.h"

#include "common/core/cache/settings/SettingsFileFormat.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/result/Error.h"

#include "common/core/utils/files/PrivateFiles.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QVariant>

#include <cmath>
#include <limits>

namespace tanvex::common::settings {

struct ObservableSettings::Entry {
    QString key;
    std::optional<QString> lastSeen;
    Change deliver;
    bool active = true;
};

namespace {

Q_LOGGING_CATEGORY(lcSettings, "tanvex.settings")

// How long the start waits for a write of another process before it leaves leftovers for later.
constexpr int kLockWaitMs = 2000;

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

} // namespace

ObservableSettings::ObservableSettings(const QString& path)
    : ObservableSettings([path]() { return std::make_unique<QSettings>(path, settingsFileFormat()); })
{
}

ObservableSettings::ObservableSettings(std::function<std::unique_ptr<QSettings>()> make)
    : m_make(std::move(make)), m_settings(m_make())
{
    // The settings hold the service's shared key material: only their owner may read the file,
    // and the temporary files of a write that was interrupted go (under the lock QSettings
    // writes under, so no running write loses its file).
    const QString path = m_settings->fileName();
    if (auto ok = utils::makePrivateFile(path); !ok) {
        qCWarning(lcSettings).noquote() << ok.error().message;
    }
    const QString lockPath = path + QStringLiteral(".lock");
    // A lock left by a process killed while it wrote would hold up every write for 30 s.
    if (utils::removeAbandonedLock(lockPath)) {
        qCInfo(lcSettings).noquote() << "removed the lock a killed process left:" << lockPath;
    }
    utils::OwnerOnlyCreation ownerOnly; // the lock file
    QLockFile lock(lockPath);
    if (lock.tryLock(kLockWaitMs)) {
        if (const int removed = utils::removeInterruptedWrites(path); removed > 0) {
            qCInfo(lcSettings).noquote() << "removed" << removed << "files of an interrupted write of" << path;
        }
    }
    // Read the file as it is now.
    m_settings = m_make();
}

std::shared_ptr<ObservableSettings> ObservableSettings::standard()
{
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    return std::shared_ptr<ObservableSettings>(new ObservableSettings([organization, application]() {
        // The native format's file (an INI file under the configuration folder), in our format.
        return std::make_unique<QSettings>(settingsFileFormat(), QSettings::UserScope, organization, application);
    }));
}

ObservableSettings::~ObservableSettings()
{
    *m_alive = false;
}

QString ObservableSettings::fileName() const
{
    std::lock_guard lock(m_mutex);
    return m_settings->fileName();
}

QStringList ObservableSettings::keys() const
{
    std::lock_guard lock(m_mutex);
    return m_settings->allKeys();
}

std::optional<QString> ObservableSettings::rawText(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    if (!m_settings->contains(key)) {
        return std::nullopt;
    }
    return textOf(m_settings->value(key));
}

std::optional<bool> ObservableSettings::getBooleanOrNull(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->contains(key) ? toBoolean(m_settings->value(key)) : std::nullopt;
}

std::optional<qint32> ObservableSettings::getIntOrNull(const QString& key) const
{
    const std::optional<qint64> n = getLongOrNull(key);
    return n ? std::optional<qint32>(static_cast<qint32>(*n)) : std::nullopt;
}

std::optional<qint64> ObservableSettings::getLongOrNull(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->contains(key) ? toLong(m_settings->value(key)) : std::nullopt;
}

std::optional<float> ObservableSettings::getFloatOrNull(const QString& key) const
{
    const std::optional<double> d = getDoubleOrNull(key);
    return d ? std::optional<float>(float(*d)) : std::nullopt;
}

std::optional<double> ObservableSettings::getDoubleOrNull(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->contains(key) ? toDouble(m_settings->value(key)) : std::nullopt;
}

std::optional<QString> ObservableSettings::getStringOrNull(const QString& key) const
{
    return rawText(key);
}

void ObservableSettings::mutate(const QStringList& touched, const std::function<void(QSettings&)>& change)
{
    {
        std::lock_guard lock(m_mutex);
        // QSettings keeps the first error it met; a fresh object tries the file anew.
        if (m_settings->status() != QSettings::NoError) {
            m_settings.reset();
            m_settings = m_make();
        }
        std::vector<std::pair<QString, std::optional<QVariant>>> before;
        for (const QString& key : touched) {
            before.emplace_back(key, m_settings->contains(key) ? std::optional<QVariant>(m_settings->value(key))
                                                               : std::nullopt);
        }
        change(*m_settings);
        {
            utils::OwnerOnlyCreation ownerOnly; // the lock file QSettings writes under
            m_settings->sync();
        }
        // Also a save that could not be written whole: the file is left as it was.
        if (m_settings->status() == QSettings::AccessError) {
            // Nothing of the change may reach the file later: put the values back.
            for (const auto& [key, value] : before) {
                if (value) {
                    m_settings->setValue(key, *value);
                } else {
                    m_settings->remove(key);
                }
            }
            throw ErrorException(
                Error(ErrorKind::Io, QStringLiteral("Cannot write the settings file %1").arg(m_settings->fileName())));
        }
    }
    notify(touched);
}

void ObservableSettings::putBoolean(const QString& key, bool value)
{
    mutate({key}, [&](QSettings& s) { s.setValue(key, value); });
}

void ObservableSettings::putInt(const QString& key, qint32 value)
{
    putLong(key, value);
}

void ObservableSettings::putLong(const QString& key, qint64 value)
{
    mutate({key}, [&](QSettings& s) { s.setValue(key, QVariant::fromValue<qlonglong>(value)); });
}

void ObservableSettings::putFloat(const QString& key, float value)
{
    mutate({key}, [&](QSettings& s) { s.setValue(key, value); });
}

void ObservableSettings::putDouble(const QString& key, double value)
{
    mutate({key}, [&](QSettings& s) { s.setValue(key, value); });
}

void ObservableSettings::putString(const QString& key, const QString& value)
{
    mutate({key}, [&](QSettings& s) { s.setValue(key, value); });
}

void ObservableSettings::remove(const QString& key)
{
    mutate({key}, [&](QSettings& s) { s.remove(key); });
}

void ObservableSettings::clear()
{
    const QStringList all = keys();
    mutate(all, [&](QSettings& s) {
        for (const QString& key : all) {
            s.remove(key);
        }
    });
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
