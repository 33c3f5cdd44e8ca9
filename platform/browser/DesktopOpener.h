#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tanvex::platform::browser {

// Opens links in other applications (the workspace of the desktop): web pages in the browser,
// mail addresses in the mail program. Only http, https and mailto links are opened; anything
// else is refused. A mail link leaves the program as its one address with its subject and body
// only (mailLink): every other field of it (attachments, more recipients, headers) is dropped.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // True when the desktop took the link.
    virtual bool open(const QUrl& url) = 0;
    // Shows `path`, an existing folder the program made (never a downloaded link), in the
    // desktop's file manager; true when the desktop took it. By default nothing opens folders.
    virtual bool openFolder(const QString& path);

    // Whether a link of this kind may leave the program.
    [[nodiscard]] static bool isAllowed(const QUrl& url);
    // The mail link as it leaves the program: "mailto:" + the address, with the link's first
    // `subject` and first `body` fields as they were written; none for a link that is no mail
    // link or whose address part is not exactly one address.
    [[nodiscard]] static std::optional<QUrl> mailLink(const QUrl& url);
};

// The desktop's own openers. A link goes first to the desktop portal's OpenURI call over D-Bus
// (the session bus, or the bus at `busAddress`), so that it is not on the command line of a
// program started from here (xdg-open), where other local users could read it; the browser that
// the portal starts still has it as its argument. Only where no portal answers does it go to
// QDesktopServices (xdg-open). Folders go to QDesktopServices.
class DesktopServicesOpener final : public DesktopOpener {
public:
    // Longest wait for the portal's answer (it answers at once; the dialog it may show comes later).
    static constexpr int kPortalLimitMs = 3000;

    explicit DesktopServicesOpener(QString busAddress = {});
    ~DesktopServicesOpener() override;
    DesktopServicesOpener(const DesktopServicesOpener&) = delete;
    DesktopServicesOpener& operator=(const DesktopServicesOpener&) = delete;

    bool open(const QUrl& url) override;
    bool openFolder(const QString& path) override;

private:
    // Took: a portal has the link. Refused: a portal answered and would not open it (the desktop
    // refused the link; nothing else is tried). None: no portal answers there.
    enum class PortalAnswer { Took, Refused, None };
    [[nodiscard]] PortalAnswer openThroughPortal(const QUrl& url) const;

    QString m_busAddress;
    QString m_connectionName;
};

// The desktop's sharing picker. Linux desktops have none: shareText answers false.
class SharePicker {
public:
    virtual ~SharePicker() = default;
    virtual bool shareText(const QString& text) = 0;
};

class NoSharePicker final : public SharePicker {
public:
    bool shareText(const QString& text) override;
};

// The desktop's save panel: asks the user where to save a file of `fileType` ("png"),
// suggesting `suggestedName`; `done` gets the chosen path, or none when the user cancelled.
class SavePanel {
public:
    virtual ~SavePanel() = default;
    virtual void chooseSaveFile(const QString& suggestedName, const QString& fileType,
                                std::function<void(std::optional<QString>)> done) = 0;
};

} // namespace tanvex::platform::browser
