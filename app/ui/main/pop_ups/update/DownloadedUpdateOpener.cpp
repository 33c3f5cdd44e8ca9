/*
 * Tries the verified download first and the offer's page second, and stops at the first one its
 * callback reports as opened. A folder callback that returns false therefore leads on to the page,
 * not to Nothing.
 */
#include "app/ui/main/pop_ups/update/DownloadedUpdateOpener.h"

#include <QFileInfo>

namespace tanvex::app {

DesktopDownloadedUpdateOpener::DesktopDownloadedUpdateOpener(std::function<std::optional<QString>()> verifiedDownload,
                                                             std::function<bool(const QString&)> openFolder,
                                                             std::function<bool(const QUrl&)> openUrl)
    : m_verifiedDownload(std::move(verifiedDownload)),
      m_openFolder(std::move(openFolder)),
      m_openUrl(std::move(openUrl))
{
}

DownloadedUpdateOpener::Opened DesktopDownloadedUpdateOpener::open(
    const std::optional<common::remote_config::InAppUpdateModel>& offer)
{
    if (const std::optional<QString> path = m_verifiedDownload ? m_verifiedDownload() : std::nullopt) {
        const QFileInfo file(*path);
        // A path whose file has since been removed, or that names a directory, falls through to
        // the offer.
        if (file.isFile() && m_openFolder(file.absolutePath())) {
            return Opened::DownloadFolder;
        }
    }
    if (offer) {
        // StrictMode makes a malformed link invalid instead of repairing it; a link without a host
        // is refused below too.
        const QUrl page(offer->link, QUrl::StrictMode);
        const QString scheme = page.scheme().toLower();
        if (page.isValid() && (scheme == u"https" || scheme == u"http") && !page.host().isEmpty() && m_openUrl(page)) {
            return Opened::OfferPage;
        }
    }
    return Opened::Nothing;
}

} // namespace tanvex::app
