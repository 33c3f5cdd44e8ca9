#pragma once

#include <QByteArray>

#include <optional>

namespace tanvex::common::utils {

// The decompressed bytes of gzip data (one or more members), or none when the data is no
// complete, valid gzip stream.
[[nodiscard]] std::optional<QByteArray> gunzip(const QByteArray& data);

} // namespace tanvex::common::utils
