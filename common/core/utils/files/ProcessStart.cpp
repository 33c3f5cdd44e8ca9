/*
 * Reads /proc stat files to tell when a process started and whether its threads work or are
 * stopped. Both queries share one parser, whose fields count from the state just after the command
 * name, and give nothing when no usable line can be read.
 */
#include "common/core/utils/files/ProcessStart.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

namespace tanvex::common::utils {

namespace {

// The fields of a /proc stat file after the command name (the first is the state), or none.
std::optional<QList<QByteArray>> statFields(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray stat = file.readAll();
    // The name may itself hold ')' and blanks, so the last ')' ends it: "7 (a) b) S 1" leaves "S
    // 1", the state at index 0.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0) {
        return std::nullopt;
    }
    return stat.mid(nameEnd + 1).simplified().split(' ');
}

} // namespace

std::optional<quint64> processStartTicks(pid_t pid)
{
    constexpr qsizetype kStartTimeAfterName = 19;
    const auto fields = statFields(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!fields || fields->size() <= kStartTimeAfterName) {
        return std::nullopt;
    }
    bool number = false;
    const quint64 started = (*fields)[kStartTimeAfterName].toULongLong(&number);
    return number ? std::optional<quint64>(started) : std::nullopt;
}

std::optional<ProcessActivity> processActivity(pid_t pid, pid_t thread)
{
    if (pid <= 0) {
        return std::nullopt;
    }
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    const QStringList threads =
        thread != 0 ? QStringList{QString::number(thread)} : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The state, then user and system time (the 3rd, 14th and 15th fields of the line).
    constexpr qsizetype kUserTime = 11;
    constexpr qsizetype kSystemTime = 12;
    ProcessActivity activity;
    // True at first because each thread's state is ANDed in; the test of seen below keeps a
    // process without a readable thread from passing as stopped.
    activity.stopped = true;
    int seen = 0;
    for (const QString& task : threads) {
        const auto fields = statFields(tasks + u'/' + task + QStringLiteral("/stat"));
        // A thread can end between the listing and this read, and is then skipped; checking the
        // larger index, kSystemTime, covers kUserTime too.
        if (!fields || fields->size() <= kSystemTime || fields->front().isEmpty()) {
            continue;
        }
        ++seen;
        const char state = fields->front().front();
        activity.working = activity.working || state == 'R' || state == 'D';
        activity.stopped = activity.stopped && (state == 'T' || state == 't');
        activity.cpuTicks += (*fields)[kUserTime].toULongLong() + (*fields)[kSystemTime].toULongLong();
    }
    if (seen == 0) {
        return std::nullopt;
    }
    return activity;
}

} // namespace tanvex::common::utils
