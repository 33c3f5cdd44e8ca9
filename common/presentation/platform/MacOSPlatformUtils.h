#pragma once

#include "common/core/coroutines/Clock.h"
#include "common/core/utils/DeviceUtils.h"
#include "platform/browser/DesktopOpener.h"

#include <memory>

namespace tanvex::common::presentation {

// The desktop's device facts and actions: the hardware model (read on every use), the system
// version (three numbers, fixed at creation), the clipboard and saving an image as PNG through
// the desktop's save panel.
class MacOSPlatformUtils final : public utils::DeviceUtils {
public:
    static inline const QString SuggestedImageName = QStringLiteral("qr_image.png");

    explicit MacOSPlatformUtils(std::shared_ptr<platform::browser::SavePanel> savePanel);

    [[nodiscard]] QString deviceModel() const override;
    [[nodiscard]] QString deviceOSVersion() const override { return m_osVersion; }
    // The secrets' clipboard hint and how long a secret stays on the clipboard.
    static inline const QString PasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");
    static constexpr qint64 SecretClipboardMs = 60'000;

    ~MacOSPlatformUtils() override;
    MacOSPlatformUtils(const MacOSPlatformUtils&) = delete;
    MacOSPlatformUtils& operator=(const MacOSPlatformUtils&) = delete;

    // Empties the clipboard, then puts the text on it as plain text.
    void copyText(const QString& text) override;
    // The text as plain text marked "secret" for the clipboard managers (PasswordManagerHint);
    // after SecretClipboardMs the clipboard is emptied if it still holds this copy.
    void copySecret(const QString& text) override;
    // Asks where to save (PNG files, "qr_image.png" suggested) and writes the image there
    // atomically; false when the bytes are no image, the user cancelled or the file could not be
    // written.
    coroutines::Task<bool> saveImage(QString name, QByteArray bitmap) override;

private:
    std::shared_ptr<platform::browser::SavePanel> m_savePanel;
    QString m_osVersion;
    // The clock and the timer that takes the last secret off the clipboard (0: none).
    std::shared_ptr<coroutines::Clock> m_clock;
    quint64 m_secretTimer = 0;
};

} // namespace tanvex::common::presentation
