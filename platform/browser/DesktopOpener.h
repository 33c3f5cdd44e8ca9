#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tanvex::platform::browser {

// Opens links in other applications (the workspace of the desktop): web pages in the browser,
// mail addresses in the mail program. Only http, https and mailto links are opened; anything
// else is refused.
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // True when the desktop took the link.
    virtual bool open(const QUrl& url) = 0;

    // Whether a link of this kind may leave the program.
    [[nodiscard]] static bool isAllowed(const QUrl& url);
};

// Over QDesktopServices.
class DesktopServicesOpener final : public DesktopOpener {
public:
    bool open(const QUrl& url) override;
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
