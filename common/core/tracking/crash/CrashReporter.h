#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/core/utils/StartUpTask.h"

#include <QString>

#include <exception>
#include <memory>

namespace tanvex::common::tracking {

// Longest piece of a crash trace sent in one event (16-bit text units).
inline constexpr qsizetype kCrashPieceLength = 2000;
// Most non-fatal reports sent by one process.
inline constexpr int kMaxNonFatalReports = 30;

// Reports the crash trace saved by the previous run as "Fatal" crash events and deletes the file.
class CrashReporter : public utils::StartUpTask {
public:
    explicit CrashReporter(const UserActionAnalytics& analytics);
    // Reads the file at `path` instead of pendingCrashPath() (tests).
    CrashReporter(const UserActionAnalytics& analytics, QString path);

    coroutines::Task<void> execute() override;

private:
    UserActionAnalytics::Grouped m_crash;
    QString m_path;
};

// Sends `text` as crash events of the group Crash under `action`: pieces of kCrashPieceLength
// with one "parcelUUID" and "index" from "0"; fire and forget.
void reportCrashText(const UserActionAnalytics::Grouped& crash, const QString& action, const QString& text);

// Reports a caught failure as "NonFatal" crash events: cancellations are ignored, at most
// kMaxNonFatalReports per process; returns at once and never fails (any thread). The text is
// rendered on the caller's thread; the report runs on the main thread in the reporter's own scope
// with the UserActionAnalytics of the service registry.
void reportNonFatal(std::exception_ptr error);

// Makes reportNonFatal the sink of tanvex::common::app::reportNonFatal.
void installNonFatalReporter();

namespace detail {
// Sets the count of non-fatal reports of this process back to 0 (tests).
void resetNonFatalReports();
} // namespace detail

} // namespace tanvex::common::tracking
