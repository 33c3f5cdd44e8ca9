#pragma once

#include <QUrl>

#include <vector>

namespace tanvex::platform {

// True for the links the program may hand to other applications: http, https (with a host) and
// mailto (with an address). Everything else (file, custom schemes, settings panes) is refused.
[[nodiscard]] bool isOpenableUrl(const QUrl& url);

// Opens links in other applications.
class Workspace {
public:
    virtual ~Workspace() = default;
    // False when the link is refused or nothing could open it.
    virtual bool openUrl(const QUrl& url) = 0;
};

// The desktop's handlers (QDesktopServices), for openable links only.
class DesktopWorkspace final : public Workspace {
public:
    bool openUrl(const QUrl& url) override;
};

// Records the openable links it is given (tests).
class RecordingWorkspace final : public Workspace {
public:
    bool openUrl(const QUrl& url) override
    {
        if (!isOpenableUrl(url)) {
            return false;
        }
        opened.push_back(url);
        return true;
    }
    std::vector<QUrl> opened;
};

} // namespace tanvex::platform
