/*
 * Turns failure texts into crash analytics events by two routes. At start-up, execute() reads the
 * file the crash hook left, sends it and then deletes it. While the program runs, reportNonFatal()
 * renders the exception on the calling thread and posts the text to the main thread, where a
 * coroutine counts it against the process's limit and sends it. Both routes end in
 * reportCrashText(), whose pieces share one parcel id.
 */
#include "common/core/tracking/crash/CrashReporter.h"

#include "common/core/app/App.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/Dispatch.h"
#include "common/core/coroutines/Job.h"
#include "common/core/di/Registry.h"
#include "common/core/tracking/crash/CrashHandler.h"
#include "common/core/utils/UuidUtils.h"

#include <QFile>
#include <QStringDecoder>

namespace tanvex::common::tracking {

using coroutines::CancelledError;
using coroutines::CoroutineScope;
using coroutines::Task;

namespace {

// The reporter's own scope: a supervisor on the main thread whose failures are dropped, so a
// failing report never reports itself.
const CoroutineScope& reportScope()
{
    static const CoroutineScope scope = CoroutineScope::create(true, [](std::exception_ptr) {});
    return scope;
}

int g_reports = 0; // main thread only

// The file's text, or none when it cannot be read as UTF-8.
std::optional<QString> readUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // Stateless makes a sequence cut off at the end of the file an error, where a stateful decoder
    // would wait for its remaining bytes.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

CrashReporter::CrashReporter(const UserActionAnalytics& analytics) : CrashReporter(analytics, pendingCrashPath())
{
}

CrashReporter::CrashReporter(const UserActionAnalytics& analytics, QString path)
    : m_crash(analytics, UserActionAnalytics::Group::Crash), m_path(std::move(path))
{
}

Task<void> CrashReporter::execute()
{
    if (!QFile::exists(m_path)) {
        co_return;
    }
    const std::optional<QString> text = readUtf8(m_path);
    // The file stays on disk here, so the next start looks at it again.
    if (!text || text->trimmed().isEmpty()) {
        co_return;
    }
    reportCrashText(m_crash, QStringLiteral("Fatal"), *text);
    // Deleted only after the pieces are handed over: a run that ends before this line reports the
    // trace again at the next start.
    QFile::remove(m_path);
}

void reportCrashText(const UserActionAnalytics::Grouped& crash, const QString& action, const QString& text)
{
    const QString parcel = utils::fullUUID();
    int index = 0;
    for (qsizetype start = 0; start < text.size(); start += kCrashPieceLength, ++index) {
        crash.action(action, UserActionAnalytics::Params{{QStringLiteral("parcelUUID"), parcel},
                                                         {QStringLiteral("index"), QString::number(index)},
                                                         {QStringLiteral("log"), text.mid(start, kCrashPieceLength)}});
    }
}

void reportNonFatal(std::exception_ptr error)
{
    if (!error || coroutines::isCancellation(error)) {
        return;
    }
    QString text;
    try {
        text = stackTraceText(error);
    } catch (...) {
        // Rendering builds strings and may itself throw; the caller, already handling a failure,
        // must not get another.
        return;
    }
    coroutines::postToMain([text = std::move(text)]() {
        reportScope().launch([text]() -> Task<void> {
            if (g_reports >= kMaxNonFatalReports) {
                co_return;
            }
            // Counted before the attempt, so a report that fails below still uses up one of the
            // thirty.
            ++g_reports;
            try {
                const auto analytics = app::koin().get<UserActionAnalytics>();
                reportCrashText(UserActionAnalytics::Grouped(analytics, UserActionAnalytics::Group::Crash),
                                QStringLiteral("NonFatal"), text);
            } catch (const CancelledError&) {
                throw;
            } catch (...) {
            }
            co_return;
        });
    });
}

void installNonFatalReporter()
{
    app::setNonFatalSink([](std::exception_ptr error) { reportNonFatal(std::move(error)); });
}

namespace detail {
void resetNonFatalReports()
{
    g_reports = 0;
}
} // namespace detail

} // namespace tanvex::common::tracking
