#include "common/core/utils/files/ProcessStart.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace tanvex::common::utils {

std::optional<quint64> processStartTicks(pid_t pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray stat = file.readAll();
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0) {
        return std::nullopt;
    }
    constexpr qsizetype kStartTimeAfterName = 19;
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() <= kStartTimeAfterName) {
        return std::nullopt;
    }
    bool number = false;
    const quint64 started = fields[kStartTimeAfterName].toULongLong(&number);
    return number ? std::optional<quint64>(started) : std::nullopt;
}

} // namespace tanvex::common::utils
