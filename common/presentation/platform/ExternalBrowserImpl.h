#pragma once

#include "common/presentation/platform/ExternalBrowser.h"
#include "platform/browser/DesktopOpener.h"

#include <memory>

namespace tanvex::common::presentation {

// The desktop's external browser. Links go to the desktop opener, which takes http, https and
// mailto links only; every open answers whether the link was taken (false for a text that is no
// URL, a refused scheme, or a mail address with "?" or "&", which would add fields to the
// message), and a link or a mail message that was not taken is told to the user through
// `notice` (when there is one): a failure never looks like success. System settings panes do not
// exist here: openSettings opens nothing and tells nothing.
class ExternalBrowserImpl final : public ExternalBrowser {
public:
    static inline const QString SettingsScheme = QStringLiteral("x-apple.systempreferences:");

    ExternalBrowserImpl(std::shared_ptr<platform::browser::DesktopOpener> opener,
                        std::shared_ptr<platform::browser::SharePicker> sharePicker,
                        std::shared_ptr<OpenFailureNotice> notice = nullptr);

    void finish() override {}
    // The text with its "<*>" wildcards replaced, as a URL.
    bool openUrl(const QString& url) override;
    // The same without the wildcard step; it answers once the desktop was asked.
    coroutines::Task<bool> openAndWaitUrl(QString url) override;
    // "mailto:" + the address + "?subject=" + the subject percent-encoded as a URI component.
    bool openMail(const QString& mail, const QString& subject) override;
    void openSettings(const QString& settingsUri) override;
    bool openSharing(const QString& text) override;

    // Every character but the ASCII letters, digits and _ - ! . ~ ' ( ) * as "%" and two
    // upper-case hexadecimal digits of its UTF-8 bytes.
    [[nodiscard]] static QString encodeUriComponent(const QString& text);
    // The mail link openMail opens, or none for an address it refuses.
    [[nodiscard]] static std::optional<QString> mailLink(const QString& mail, const QString& subject);

private:
    bool open(const QString& text);
    // `open` of the text, the failure told.
    bool openAndTell(const QString& text);
    void tellFailure(bool mail) const;

    std::shared_ptr<platform::browser::DesktopOpener> m_opener;
    std::shared_ptr<platform::browser::SharePicker> m_sharePicker;
    std::shared_ptr<OpenFailureNotice> m_notice;
};

} // namespace tanvex::common::presentation
