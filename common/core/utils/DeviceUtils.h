#pragma once

#include "common/core/coroutines/Task.h"

#include <QByteArray>
#include <QString>

namespace tanvex::common::utils {

// Device facts and actions of the platform (implemented by the presentation layer's platform
// utilities).
class DeviceUtils {
public:
    virtual ~DeviceUtils() = default;
    // The hardware model identifier, read anew on each access.
    [[nodiscard]] virtual QString deviceModel() const = 0;
    // Major, minor and patch of the running OS version joined by ".", fixed when made.
    [[nodiscard]] virtual QString deviceOSVersion() const = 0;
    // Replaces the clipboard's contents with the text.
    virtual void copyText(const QString& text) = 0;
    // The same for a secret (a password): marked so that the desktop's clipboard managers keep
    // no copy, and taken off the clipboard again after a while. Where secrets cannot be marked,
    // as copyText.
    virtual void copySecret(const QString& text) { copyText(text); }
    // Lets the user save an encoded image as a PNG file; true once it was written.
    virtual coroutines::Task<bool> saveImage(QString name, QByteArray bitmap) = 0;
};

} // namespace tanvex::common::utils
