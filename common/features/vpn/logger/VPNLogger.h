#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/features/vpn/connection/VpnTypes.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tanvex::common::vpn {

enum class VPNLogLevel { Error, Warning, Info, Verbose, Debug };

// "E", "W", "I", "V", "D".
[[nodiscard]] QString marker(VPNLogLevel level);

// Which lines a session keeps: lines holding a keep marker always, other Info lines unless they
// hold a noise marker, Error and Warning lines always (letter case ignored).
struct VPNLogFilter {
    static const QStringList& keepMarkers();
    static const QStringList& noiseMarkers();
    [[nodiscard]] static bool accepts(const QString& line, VPNLogLevel level);
};

struct VPNLoggerKeys {
    // "LastLogs": the three newest stored sessions.
    static const settings::NullableSettingsKey<QString>& LastLogs();
};

// The per-request VPN log: filtered, folded, stamped lines within head and tail budgets, the
// last three sessions stored, uploads as numbered parts.
class VPNLogger {
public:
    struct Entry {
        QString text;
        VPNLogLevel level = VPNLogLevel::Info;
        qint64 time = 0;
    };
    enum class SendResult { Sent, Failed };

    // Uploads of failed connects run in `scope` (the application scope in the program).
    VPNLogger(std::shared_ptr<settings::SettingsStore> settings,
              std::shared_ptr<const tracking::UserActionAnalytics> analytics,
              std::shared_ptr<tracking::AnalyticsManager> tracking, coroutines::CoroutineScope scope);
    ~VPNLogger();
    VPNLogger(const VPNLogger&) = delete;
    VPNLogger& operator=(const VPNLogger&) = delete;

    // Offers one line; returns at once; any thread. Lines are handed to the main thread through
    // a queue that keeps the newest 512 waiting lines.
    void addLog(const QString& log, VPNLogLevel level);
    // Texts that must never reach a stored or uploaded log (the VPN login and password): each
    // occurrence is replaced by "***". Replaces the previous set; any thread.
    void setSecrets(QStringList secrets);

    void startSession();
    coroutines::Task<void> endSession();
    coroutines::Task<void> saveLogs();
    coroutines::Task<SendResult> sendLogs();
    // Uploads an excerpt of the current session in the background; returns at once.
    void reportConnectFailure(const QString& meta);

    static constexpr int kQueueCapacity = 512;

private:
    struct Shared;
    struct Session;
    // Hands the waiting lines to the collector (main thread).
    static void drain(Shared& shared);
    void collect(Entry entry);
    void flushPending();
    [[nodiscard]] QString sessionText();
    void clearBuffers();
    coroutines::Task<QStringList> storedSessions();
    static coroutines::Task<SendResult> sendParcel(std::shared_ptr<const tracking::UserActionAnalytics> analytics,
                                                   QString action, QString meta, QStringList parts);
    static coroutines::Task<bool> sendPart(std::shared_ptr<const tracking::UserActionAnalytics> analytics,
                                           QString action, QString parcelId, int index, QString text);

    std::shared_ptr<settings::SettingsStore> m_settings;
    settings::ReadWriteSettingsPropertyPtr<std::optional<QString>> m_lastLogs;
    std::shared_ptr<const tracking::UserActionAnalytics> m_analytics;
    std::shared_ptr<tracking::AnalyticsManager> m_tracking;
    coroutines::CoroutineScope m_scope;
    std::shared_ptr<Shared> m_shared;

    QStringList m_headLines;
    std::deque<QString> m_tailLines;
    int m_headChars = 0;
    int m_tailChars = 0;
    int m_droppedLines = 0;
    std::optional<Entry> m_pending;
    int m_pendingRepeats = 0;
    qint64 m_sessionStart = 0;
    bool m_active = false;
    coroutines::Mutex m_sendLock;
    coroutines::Mutex m_saveLock;
};

} // namespace tanvex::common::vpn
