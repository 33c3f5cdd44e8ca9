#pragma once

#include "common/core/result/Error.h"

#include <QString>

#include <chrono>

namespace tanvex::common::utils {

// Wall-clock time through the coroutine kit's clock (so tests can fix it).
[[nodiscard]] qint64 now(); // milliseconds since the epoch
[[nodiscard]] std::chrono::milliseconds nowDuration(); // the same as a duration
[[nodiscard]] qint64 nowSeconds(); // whole seconds, truncated
[[nodiscard]] qint64 nowDays(); // whole days, truncated

// The back end's UTC form "2024-01-02 03:04:05[.fff]": every blank becomes "T", "Z" is
// appended and the result is read as an ISO-8601 instant; anything else is an InvalidArgument
// failure.
[[nodiscard]] Result<qint64> getUnixTimeMillis(const QString& utcTime);

// The instant formatted with a Unicode date pattern ("yyyy-MM-dd") in the user's locale and the
// system time zone; the empty text when the formatter gives nothing.
[[nodiscard]] QString toDateString(qint64 timestampMs, const QString& format);

} // namespace tanvex::common::utils
