#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tanvex::common::settings {

// The key-value layer under the settings store: the native format's INI file (on Linux under the
// XDG config folder), in the INI text of SettingsFileFormat, with an in-process change notifier.
// Keys are used as given, without prefix or group.
//
// Running copies of the program share the file. A write takes the file's lock ("<file>.lock", a
// utils::ExclusiveLock: the system holds it for as long as its writer lives), reads the file as it
// is then, changes only the keys of that call and replaces the file whole, so it keeps what
// another copy stored meanwhile. Reads give the file as it was when this object last read or
// wrote it.
//
// The file is readable by its owner only (mode 0600, in a folder of mode 0700 or stricter), and
// so is the lock file of each write; the temporary files an interrupted write left next to it
// are removed when it is opened. A lock file that a killed writer left is no lock: it is taken at
// once, whatever it holds and however old it is.
//
// A write waits for the lock as long as its holder (another copy, or another settings object of
// this process) works: while a thread of it runs or waits for the disk, or it uses processor
// time, however slow the disk. It gives up on a holder that shows no sign of work (a stopped
// process, say) for 2 s on the main thread (as long as the start may hold the window up) and 11 s
// elsewhere, and on one that keeps the lock for 30 s (2 minutes elsewhere) however busy it looks;
// the failure names the holder. Once a wait of the main thread has given up on a holder, the main
// thread no longer waits for that holder (neither when another settings object over the file is
// opened nor when it writes, nor behind another write of the same object) until this process takes
// the lock again: the window is held up once, not once per object and write.
//
// Typed reads give none when the key is absent or its stored value is not of the kind asked for.
// Writes are flushed at once; a write that cannot be stored whole (a full disk, say) throws
// ErrorException (ErrorKind::Io) and leaves the file, and the values read here, as they were:
// nothing of it is written later. Every member may be called from any thread.
class ObservableSettings {
public:
    // The INI file at `path` (tests point this at a temporary folder).
    explicit ObservableSettings(const QString& path);
    // The application's own settings: native format, user scope, the organization and
    // application names of the running application.
    [[nodiscard]] static std::shared_ptr<ObservableSettings> standard();
    ~ObservableSettings();
    ObservableSettings(const ObservableSettings&) = delete;
    ObservableSettings& operator=(const ObservableSettings&) = delete;

    [[nodiscard]] std::optional<bool> getBooleanOrNull(const QString& key) const;
    // A stored integer cut to 32 bits.
    [[nodiscard]] std::optional<qint32> getIntOrNull(const QString& key) const;
    [[nodiscard]] std::optional<qint64> getLongOrNull(const QString& key) const;
    [[nodiscard]] std::optional<float> getFloatOrNull(const QString& key) const;
    [[nodiscard]] std::optional<double> getDoubleOrNull(const QString& key) const;
    [[nodiscard]] std::optional<QString> getStringOrNull(const QString& key) const;

    void putBoolean(const QString& key, bool value);
    // 32-bit and 64-bit integers are stored alike.
    void putInt(const QString& key, qint32 value);
    void putLong(const QString& key, qint64 value);
    void putFloat(const QString& key, float value);
    void putDouble(const QString& key, double value);
    void putString(const QString& key, const QString& value);
    void remove(const QString& key);
    // Removes every key the store lists.
    void clear();

    [[nodiscard]] QStringList keys() const;
    [[nodiscard]] QString fileName() const;

    // The typed read of the kind V (bool, qint32, qint64, float, double, QString).
    template <class V>
    [[nodiscard]] std::optional<V> get(const QString& key) const;

    class Listener;
    // Calls `onChange` after every change of `key` whose stored value differs from the one last
    // seen (the one stored when the listener was added, at first). When `deliverCurrent`, the
    // current value is handed over first, in order with the later changes: an observer that keeps
    // the last value it was given always ends on the stored one. `onChange` runs on the thread
    // that made the change and must not wait.
    template <class V>
    [[nodiscard]] std::unique_ptr<Listener> addListener(const QString& key,
                                                        std::function<void(std::optional<V>)> onChange,
                                                        bool deliverCurrent)
    {
        return addRawListener(
            key, [this, key, onChange = std::move(onChange)]() { onChange(get<V>(key)); }, deliverCurrent);
    }

private:
    struct Entry;
    struct WriteTurns;
    using Change = std::function<void()>;

    std::unique_ptr<Listener> addRawListener(const QString& key, Change deliver, bool deliverCurrent);
    void removeListener(const std::shared_ptr<Entry>& entry);
    // Applies `change` to the file as it is now and stores it; the values here change only when
    // it is stored, and the listeners of every key whose value it changed, or that the file had
    // changed since it was last read here, are notified.
    void mutate(const std::function<void(QVariantMap&)>& change);
    void notify(const QStringList& keys);
    [[nodiscard]] std::optional<QVariant> rawValue(const QString& key) const;
    [[nodiscard]] std::optional<QString> rawText(const QString& key) const;

    const QString m_path;
    const std::unique_ptr<WriteTurns> m_writeTurns;
    mutable std::mutex m_mutex; // guards m_values
    QVariantMap m_values; // the file as last read or written
    std::recursive_mutex m_notifyMutex; // orders deliveries and guards m_listeners
    std::vector<std::shared_ptr<Entry>> m_listeners;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    friend class Listener;
};

// Stops its listener when deactivated or destroyed.
class ObservableSettings::Listener {
public:
    Listener(ObservableSettings* owner, std::shared_ptr<Entry> entry, std::weak_ptr<bool> alive);
    ~Listener() { deactivate(); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;
    void deactivate();

private:
    ObservableSettings* m_owner;
    std::shared_ptr<Entry> m_entry;
    std::weak_ptr<bool> m_alive;
};

template <>
inline std::optional<bool> ObservableSettings::get<bool>(const QString& key) const
{
    return getBooleanOrNull(key);
}
template <>
inline std::optional<qint32> ObservableSettings::get<qint32>(const QString& key) const
{
    return getIntOrNull(key);
}
template <>
inline std::optional<qint64> ObservableSettings::get<qint64>(const QString& key) const
{
    return getLongOrNull(key);
}
template <>
inline std::optional<float> ObservableSettings::get<float>(const QString& key) const
{
    return getFloatOrNull(key);
}
template <>
inline std::optional<double> ObservableSettings::get<double>(const QString& key) const
{
    return getDoubleOrNull(key);
}
template <>
inline std::optional<QString> ObservableSettings::get<QString>(const QString& key) const
{
    return getStringOrNull(key);
}

} // namespace tanvex::common::settings
