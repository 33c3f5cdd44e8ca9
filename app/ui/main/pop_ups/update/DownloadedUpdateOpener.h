#pragma once

#include "common/core/remote_config/model/DomainModels.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tanvex::app {

// What "Update now" does on this desktop: the updater verifies a download and keeps it, but
// never installs it. Instead the user is handed the folder of the verified download or, when
// there is none, the offer's page.
class DownloadedUpdateOpener {
public:
    enum class Opened { Nothing, DownloadFolder, OfferPage };

    virtual ~DownloadedUpdateOpener() = default;
    // Opens the folder of the verified download, else the page of `offer`; says which it opened.
    virtual Opened open(const std::optional<common::remote_config::InAppUpdateModel>& offer) = 0;
};

// Over three services of the desktop: where the verified download is (none: no verified
// download), the file manager that shows a folder the program made (its path, never a link), and
// the opener of web pages. Only an existing file gives a folder, and only an http or https link a
// page.
class DesktopDownloadedUpdateOpener final : public DownloadedUpdateOpener {
public:
    DesktopDownloadedUpdateOpener(std::function<std::optional<QString>()> verifiedDownload,
                                  std::function<bool(const QString&)> openFolder,
                                  std::function<bool(const QUrl&)> openUrl);

    Opened open(const std::optional<common::remote_config::InAppUpdateModel>& offer) override;

private:
    std::function<std::optional<QString>()> m_verifiedDownload;
    std::function<bool(const QString&)> m_openFolder;
    std::function<bool(const QUrl&)> m_openUrl;
};

} // namespace tanvex::app
