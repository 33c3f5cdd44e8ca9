#include "common/core/utils/TimeUtils.h"

#include "common/core/coroutines/Clock.h"

#include <QDateTime>
#include <QRegularExpression>

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <memory>

namespace tanvex::common::utils {

qint64 now()
{
    return coroutines::clock().wallMs();
}

std::chrono::milliseconds nowDuration()
{
    return std::chrono::milliseconds(now());
}

qint64 nowSeconds()
{
    return now() / 1000;
}

qint64 nowDays()
{
    return now() / (24LL * 60 * 60 * 1000);
}

Result<qint64> getUnixTimeMillis(const QString& utcTime)
{
    QString iso = utcTime;
    iso.replace(QLatin1Char(' '), QLatin1Char('T'));
    iso += QLatin1Char('Z');
    static const QRegularExpression instant(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(?:\.(\d{1,9}))?)?Z$)"));
    const auto m = instant.match(iso);
    const auto invalid = [&] {
        return failure(ErrorKind::InvalidArgument,
                       QStringLiteral("Text '%1' could not be parsed as an ISO-8601 instant").arg(iso));
    };
    if (!m.hasMatch()) {
        return invalid();
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt(),
                     ms);
    if (!date.isValid() || !time.isValid()) {
        return invalid();
    }
    return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
}

QString toDateString(qint64 timestampMs, const QString& format)
{
    UErrorCode status = U_ZERO_ERROR;
    const auto pattern = reinterpret_cast<const UChar*>(format.utf16());
    std::unique_ptr<UDateFormat, void (*)(UDateFormat*)> formatter(udat_open(UDAT_PATTERN, UDAT_PATTERN, nullptr,
                                                                             nullptr, -1, pattern,
                                                                             int32_t(format.size()), &status),
                                                                   udat_close);
    if (U_FAILURE(status) || !formatter) {
        return {};
    }
    UChar buffer[256];
    const int32_t n = udat_format(formatter.get(), UDate(timestampMs), buffer, 256, nullptr, &status);
    if (U_FAILURE(status) || n <= 0) {
        return {};
    }
    return QString(reinterpret_cast<const QChar*>(buffer), n);
}

} // namespace tanvex::common::utils
