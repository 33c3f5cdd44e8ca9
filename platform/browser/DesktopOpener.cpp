#include "platform/browser/DesktopOpener.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDesktopOpener, "tanvex.platform.browser")

namespace tanvex::platform::browser {

bool DesktopOpener::isAllowed(const QUrl& url)
{
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        return !url.host().isEmpty();
    }
    return scheme == QStringLiteral("mailto");
}

bool DesktopServicesOpener::open(const QUrl& url)
{
    if (!isAllowed(url)) {
        qCWarning(lcDesktopOpener) << "refused to open a link of scheme" << url.scheme();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool NoSharePicker::shareText(const QString& /*text*/)
{
    qCInfo(lcDesktopOpener) << "this desktop has no sharing picker";
    return false;
}

} // namespace tanvex::platform::browser
