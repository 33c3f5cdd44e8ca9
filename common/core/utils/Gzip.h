#pragma once

#include <QByteArray>

#include <optional>

namespace tanvex::common::utils {

// The most bytes the program inflates gzip data to (`unzip`, `gunzip` of the native utilities):
// far above a real server list, their one use, so a small download cannot inflate into gigabytes.
inline constexpr qsizetype kMaxUnzippedBytes = qsizetype(64) * 1024 * 1024;

// The decompressed bytes of gzip data (one or more members), or none when the data is no
// complete, valid gzip stream or would inflate to more than `maxOutputBytes`; inflating stops
// as soon as the limit is passed.
[[nodiscard]] std::optional<QByteArray> gunzip(const QByteArray& data, qsizetype maxOutputBytes);

} // namespace tanvex::common::utils
