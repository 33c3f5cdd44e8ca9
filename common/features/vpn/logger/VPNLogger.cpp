/*
 * Collects VPN log lines from any thread, keeps a bounded text of the current session, stores
 * finished sessions and uploads them in parts. addLog filters, masks and queues a line; a drain on
 * the main thread passes it to collect, which folds repeats, and flushPending writes it to the
 * head or the tail. The mutex in Shared guards the queue and the secrets, while the session
 * buffers have no lock and belong to the main thread. Lines are collected between startSession and
 * endSession; outside a session drained lines are discarded.
 */
#include "common/features/vpn/logger/VPNLogger.h"

#include "common/core/coroutines/Background.h"
#include "common/core/coroutines/Delay.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/utils/TimeUtils.h"
#include "common/core/utils/UuidUtils.h"

namespace tanvex::common::vpn {

using coroutines::Task;

namespace {

const QString kLineSeparator = QStringLiteral("|||");
// Stored text is split on this exact string, so changing it makes sessions saved earlier read back
// as one.
const QString kSessionSeparator = QStringLiteral("|||<<<session>>>|||");
constexpr int kHeadBudget = 6000;
constexpr int kTailBudget = 26000;
constexpr int kStoredSessionChars = 20000;
constexpr int kStoredSessions = 3;
constexpr int kUploadChars = 64000;
constexpr int kPartChars = 2000;
constexpr int kExcerptChars = 2000;

int charge(const QString& line)
{
    // The 3 stands for the "|||" that joins lines, so the budgets measure the joined text: a line
    // of 104 characters is charged 107.
    return static_cast<int>(line.size()) + 3;
}

bool containsAny(const QString& line, const QStringList& markers)
{
    for (const QString& m : markers) {
        if (line.contains(m, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// The last piece may be shorter: 5000 characters cut by 2000 give 2000, 2000 and 1000. Empty text
// gives no pieces, which sendLogs relies on to notice that there is nothing to send.
QStringList cut(const QString& text, int pieceChars)
{
    QStringList pieces;
    for (qsizetype at = 0; at < text.size(); at += pieceChars) {
        pieces.append(text.mid(at, pieceChars));
    }
    return pieces;
}

} // namespace

QString marker(VPNLogLevel level)
{
    switch (level) {
    case VPNLogLevel::Error: return QStringLiteral("E");
    case VPNLogLevel::Warning: return QStringLiteral("W");
    case VPNLogLevel::Info: return QStringLiteral("I");
    case VPNLogLevel::Verbose: return QStringLiteral("V");
    case VPNLogLevel::Debug: return QStringLiteral("D");
    }
    return QStringLiteral("I");
}

const QStringList& VPNLogFilter::keepMarkers()
{
    // A function-local static is initialised once even when several threads call addLog at the
    // same time.
    static const QStringList markers = {
        QStringLiteral("[xpl]"),
        QStringLiteral("AUTH_FAILED"),
        QStringLiteral("TLS Error"),
        QStringLiteral("TLS key negotiation failed"),
        QStringLiteral("TLS handshake failed"),
        QStringLiteral("Connection reset"),
        QStringLiteral("Connection refused"),
        QStringLiteral("Cannot resolve host"),
        QStringLiteral("RESOLVE"),
        QStringLiteral("Initialization Sequence Completed"),
        QStringLiteral("Exiting"),
        QStringLiteral("SIGTERM"),
        QStringLiteral("SIGUSR1"),
        QStringLiteral("Inactivity timeout"),
        QStringLiteral("link remote"),
        QStringLiteral("peer info"),
        QStringLiteral("PUSH: Received control message"),
    };
    return markers;
}

const QStringList& VPNLogFilter::noiseMarkers()
{
    static const QStringList markers = {
        QStringLiteral("Current Parameter Settings"),
        QStringLiteral("OPTIONS IMPORT"),
        QStringLiteral("library versions"),
        QStringLiteral("MANAGEMENT:"),
        QStringLiteral("TLS: soft reset"),
        QStringLiteral("Data Channel Offload"),
        QStringLiteral("keepalive"),
        QStringLiteral("ping-restart"),
        QStringLiteral("byte count"),
        QStringLiteral("Sending PUSH"),
        QStringLiteral("NOTE: --mute"),
        QStringLiteral("Timers:"),
        QStringLiteral("Protocol options:"),
    };
    return markers;
}

bool VPNLogFilter::accepts(const QString& line, VPNLogLevel level)
{
    if (level == VPNLogLevel::Error || level == VPNLogLevel::Warning) {
        return true;
    }
    // Keep markers are tested before the level and the noise markers, so they rescue a Verbose or
    // Debug line and an Info line that also holds noise.
    if (containsAny(line, keepMarkers())) {
        return true;
    }
    if (level == VPNLogLevel::Verbose || level == VPNLogLevel::Debug) {
        return false;
    }
    return !containsAny(line, noiseMarkers());
}

const settings::NullableSettingsKey<QString>& VPNLoggerKeys::LastLogs()
{
    static const auto key = settings::nullableSettingsKey<QString>(QStringLiteral("LastLogs"));
    return key;
}

// The hand-over queue between any thread and the main thread.
struct VPNLogger::Shared {
    std::mutex lock;
    std::deque<Entry> queue;
    // True while a drain is posted and has not yet run, so a burst of lines posts one task instead
    // of one per line.
    bool drainPosted = false;
    QStringList secrets;
    VPNLogger* owner = nullptr; // main thread only; cleared by the destructor
};

VPNLogger::VPNLogger(std::shared_ptr<settings::SettingsStore> settings,
                     std::shared_ptr<const tracking::UserActionAnalytics> analytics,
                     std::shared_ptr<tracking::AnalyticsManager> tracking, coroutines::CoroutineScope scope)
    : m_settings(std::move(settings)),
      m_lastLogs(m_settings->property(VPNLoggerKeys::LastLogs())),
      m_analytics(std::move(analytics)),
      m_tracking(std::move(tracking)),
      m_scope(std::move(scope)),
      m_shared(std::make_shared<Shared>())
{
    m_shared->owner = this;
}

VPNLogger::~VPNLogger()
{
    // A drain that still runs after this finds no owner and drops its lines instead of calling
    // into a destroyed logger.
    std::lock_guard lock(m_shared->lock);
    m_shared->owner = nullptr;
}

void VPNLogger::setSecrets(QStringList secrets)
{
    // Replacing an empty string would insert "***" between all characters of a line, so empty
    // secrets are removed first.
    secrets.removeIf([](const QString& s) { return s.isEmpty(); });
    std::lock_guard lock(m_shared->lock);
    m_shared->secrets = std::move(secrets);
}

void VPNLogger::addLog(const QString& log, VPNLogLevel level)
{
    if (!VPNLogFilter::accepts(log, level)) {
        return;
    }
    // The time is taken on the calling thread, so waiting in the queue doesn't shift the line's
    // stamp.
    Entry entry{log, level, utils::now()};
    bool post = false;
    {
        std::lock_guard lock(m_shared->lock);
        // Masking happens before the line enters the queue, so the buffers, the store and the
        // uploads receive the masked text. Lines queued earlier are not masked again when the
        // secrets change.
        for (const QString& secret : m_shared->secrets) {
            entry.text.replace(secret, QStringLiteral("***"));
        }
        m_shared->queue.push_back(std::move(entry));
        while (m_shared->queue.size() > static_cast<std::size_t>(kQueueCapacity)) {
            m_shared->queue.pop_front();
        }
        // Yields true just for the first line since the last drain; the post itself follows after
        // the lock is released.
        post = !std::exchange(m_shared->drainPosted, true);
    }
    if (post) {
        // The weak pointer keeps a waiting task from prolonging the life of the shared state.
        coroutines::postToMain([weak = std::weak_ptr<Shared>(m_shared)]() {
            if (auto shared = weak.lock()) {
                drain(*shared);
            }
        });
    }
}

void VPNLogger::drain(Shared& shared)
{
    std::deque<Entry> entries;
    VPNLogger* owner = nullptr;
    {
        std::lock_guard lock(shared.lock);
        // Taking the queue and clearing the flag under one lock loses no line: one added
        // afterwards sees the flag down and posts a new drain. The entries are then collected
        // outside the lock, so threads that add lines don't wait for it.
        entries.swap(shared.queue);
        shared.drainPosted = false;
        owner = shared.owner;
    }
    if (owner) {
        for (auto& e : entries) {
            owner->collect(std::move(e));
        }
    }
}

void VPNLogger::collect(Entry entry)
{
    if (!m_active) {
        return;
    }
    // Just the text is compared; the folded line keeps the level and time of its first occurrence.
    // The newest line stays pending until a different one arrives or the text is needed, because
    // its count may still grow.
    if (m_pending && m_pending->text == entry.text) {
        ++m_pendingRepeats;
        return;
    }
    flushPending();
    m_pending = std::move(entry);
    m_pendingRepeats = 1;
}

void VPNLogger::flushPending()
{
    if (!m_pending) {
        return;
    }
    // A line queued before startSession but drained after it has a negative offset, which becomes
    // 0.
    const qint64 offset = std::max<qint64>(0, m_pending->time - m_sessionStart);
    // Writes seconds and truncated tenths: 12345 ms gives 12345 / 1000 = 12 and 345 / 100 = 3, so
    // "+12.3".
    QString line = u'+' + QString::number(offset / 1000) + u'.' + QString::number((offset % 1000) / 100) + u' ' +
                   marker(m_pending->level) + u' ' + m_pending->text;
    if (m_pendingRepeats >= 2) {
        line += QStringLiteral(" \u00D7") + QString::number(m_pendingRepeats);
    }
    m_pending.reset();
    m_pendingRepeats = 0;
    // The head takes whole lines while its charge is below 6000, so the last one may overshoot: at
    // 5926 a line charged 212 still goes in and makes 6138. Later lines go to the tail.
    if (m_headChars <= kHeadBudget - 1) {
        m_headChars += charge(line);
        m_headLines.append(std::move(line));
        return;
    }
    m_tailChars += charge(line);
    m_tailLines.push_back(std::move(line));
    // The oldest tail lines go first, and each gives back exactly what it was charged, so the sum
    // stays in step with the deque. A single line charged above the budget would empty the tail.
    while (m_tailChars > kTailBudget && !m_tailLines.empty()) {
        m_tailChars -= charge(m_tailLines.front());
        m_tailLines.pop_front();
        ++m_droppedLines;
    }
}

QString VPNLogger::sessionText()
{
    // Lines still waiting in the queue and the pending fold must be written out first, or the
    // newest output would be absent. A repeat arriving later starts a new line with its own count.
    drain(*m_shared);
    flushPending();
    QStringList lines = m_headLines;
    // The drop marker exists just in this joined text; it isn't charged to a budget and doesn't
    // show in reportConnectFailure's excerpt.
    if (m_droppedLines > 0) {
        lines.append(QStringLiteral("\u2026 ") + QString::number(m_droppedLines) +
                     QStringLiteral(" lines dropped \u2026"));
    }
    for (const QString& l : m_tailLines) {
        lines.append(l);
    }
    return lines.join(kLineSeparator);
}

void VPNLogger::clearBuffers()
{
    m_headLines.clear();
    m_tailLines.clear();
    m_headChars = 0;
    m_tailChars = 0;
    m_droppedLines = 0;
    m_pending.reset();
    m_pendingRepeats = 0;
}

void VPNLogger::startSession()
{
    m_active = true;
    m_sessionStart = utils::now();
    clearBuffers();
}

Task<void> VPNLogger::endSession()
{
    // Saving must come first: saveLogs needs the buffers, and stores nothing once m_active is
    // false.
    co_await saveLogs();
    clearBuffers();
    m_active = false;
}

Task<QStringList> VPNLogger::storedSessions()
{
    const std::optional<QString> stored = co_await m_lastLogs->get();
    QStringList sessions;
    if (stored) {
        for (const QString& s : stored->split(kSessionSeparator)) {
            if (!s.trimmed().isEmpty()) {
                sessions.append(s);
            }
        }
    }
    co_return sessions;
}

Task<void> VPNLogger::saveLogs()
{
    // Held across the read, append and write below; without it two saves could read the same list
    // and one would overwrite the other's session.
    auto guard = co_await m_saveLock.lock();
    // Cuts from the front, so an overlong session loses its beginning and may start in the middle
    // of a line.
    const QString text = sessionText().right(kStoredSessionChars);
    if (text.trimmed().isEmpty() || !m_active) {
        co_return;
    }
    QStringList list = co_await storedSessions();
    list.append(text);
    while (list.size() > kStoredSessions) {
        list.removeFirst();
    }
    co_await m_lastLogs->set(list.join(kSessionSeparator));
}

Task<VPNLogger::SendResult> VPNLogger::sendLogs()
{
    auto guard = co_await m_sendLock.lock();
    const QStringList stored = co_await storedSessions();
    const QString current = sessionText();
    // The current session is counted even when it is empty, so with nothing stored this says
    // sessions=1.
    const QString meta = QStringLiteral("reason=manual sessions=") + QString::number(stored.size() + 1);
    m_tracking->allowBackgroundDrain(std::chrono::seconds(60));
    // The texts are captured by value, so the background work doesn't touch the main thread's
    // buffers.
    const QStringList pieces = co_await coroutines::onBackground([stored, current]() {
        QStringList texts;
        for (const QString& s : stored) {
            if (!s.trimmed().isEmpty()) {
                texts.append(s);
            }
        }
        if (!current.trimmed().isEmpty()) {
            texts.append(current);
        }
        // Keeping the right end favours the newest output. 64000 characters make at most 32
        // pieces, 33 parts with the header.
        return cut(texts.join(kSessionSeparator).right(kUploadChars), kPartChars);
    });
    if (pieces.isEmpty()) {
        co_return co_await sendParcel(m_analytics, QStringLiteral("EmptyLog"), meta, {QStringLiteral("empty")});
    }
    co_return co_await sendParcel(m_analytics, QStringLiteral("LogPart"), meta, pieces);
}

void VPNLogger::reportConnectFailure(const QString& meta)
{
    drain(*m_shared);
    flushPending();
    QStringList tail;
    for (const QString& l : m_tailLines) {
        tail.append(l);
    }
    // The tail holds the newest lines, so it is preferred; a short session has none yet and falls
    // back to the head, then to a fixed text.
    QString excerpt = tail.join(kLineSeparator).right(kExcerptChars);
    if (excerpt.trimmed().isEmpty()) {
        excerpt = m_headLines.join(kLineSeparator).right(kExcerptChars);
    }
    if (excerpt.trimmed().isEmpty()) {
        excerpt = QStringLiteral("no tunnel output");
    }
    // Captures copies and no logger pointer, so the upload doesn't depend on the buffers or on the
    // logger's lifetime.
    m_scope.launch([analytics = m_analytics, excerpt, meta]() -> Task<void> {
        co_await sendParcel(analytics, QStringLiteral("ConnectFail"), QStringLiteral("reason=connect_fail ") + meta,
                            cut(excerpt, kPartChars));
    });
}

Task<VPNLogger::SendResult> VPNLogger::sendParcel(std::shared_ptr<const tracking::UserActionAnalytics> analytics,
                                                  QString action, QString meta, QStringList parts)
{
    const QString parcelId = utils::fullUUID();
    // The total includes this header, which travels as index 0: three pieces give total=4 with
    // indexes 0 to 3.
    const QString header = QStringLiteral("#parcel=") + parcelId + QStringLiteral(" total=") +
                           QString::number(parts.size() + 1) + u' ' + meta;
    if (!co_await sendPart(analytics, action, parcelId, 0, header)) {
        co_return SendResult::Failed;
    }
    // Parts go out one after another, and the first that fails ends the parcel, so later ones
    // aren't sent.
    for (int i = 0; i < parts.size(); ++i) {
        if (!co_await sendPart(analytics, action, parcelId, i + 1, parts[i])) {
            co_return SendResult::Failed;
        }
    }
    co_return SendResult::Sent;
}

Task<bool> VPNLogger::sendPart(std::shared_ptr<const tracking::UserActionAnalytics> analytics, QString action,
                               QString parcelId, int index, QString text)
{
    tracking::TrackingValues params;
    params.insert(QStringLiteral("parcelUUID"), parcelId);
    params.insert(QStringLiteral("index"), QString::number(index));
    params.insert(QStringLiteral("log"), text);
    // Both attempts send the same values, two seconds apart; the last argument is true just for
    // the second.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        const Result<void> sent =
            co_await analytics->invokeAndWait(action, tracking::UserActionAnalytics::Group::Logs, params, attempt == 2);
        if (sent) {
            co_return true;
        }
        if (attempt == 1) {
            co_await coroutines::delay(2000);
        }
    }
    co_return false;
}

} // namespace tanvex::common::vpn
