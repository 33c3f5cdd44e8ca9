#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tanvex::common::utils {

// Utilities the native shell implements and hands over when it attaches the core. (The
// mutual-TLS challenge hook of the shell is declared by the network layer.)
class NativeAppleUtils {
public:
    virtual ~NativeAppleUtils() = default;
    // This machine's device id from the keychain (made on first use); never empty.
    [[nodiscard]] virtual QString deviceId() = 0;
    // The template filled with the texts (see formatTemplate).
    [[nodiscard]] virtual QString format(const QString& string, const QStringList& args) = 0;
    // The gzip-decompressed data, or none when it is no valid gzip stream.
    [[nodiscard]] virtual std::optional<QByteArray> gunzip(const QByteArray& data) = 0;
};

} // namespace tanvex::common::utils
