/*
 * Hands a link to the desktop only after isOpenableUrl has accepted its scheme and address; for a
 * refused link, just the scheme is logged.
 */
#include "platform/workspace/Workspace.h"

#include <QDesktopServices>
#include <QLoggingCategory>

namespace tanvex::platform {

namespace {
Q_LOGGING_CATEGORY(lcWorkspace, "tanvex.workspace")
}

bool isOpenableUrl(const QUrl& url)
{
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return !url.host().isEmpty();
    }
    // A mailto link keeps its address in the path, so "mailto:?subject=none" has an empty path and
    // is refused.
    if (scheme == QLatin1String("mailto")) {
        return url.path().contains(QLatin1Char('@'));
    }
    return false;
}

bool DesktopWorkspace::openUrl(const QUrl& url)
{
    if (!isOpenableUrl(url)) {
        qCWarning(lcWorkspace) << "Refused to open a link with scheme" << url.scheme();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace tanvex::platform
