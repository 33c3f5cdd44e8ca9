#include "platform/webwindow/HelpPagePolicy.h"

#include "common/core/utils/UrlUtils.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWebWindow)

namespace tanvex::platform::webwindow {

HelpPagePolicy::HelpPagePolicy(QUrl home, OpenOutside openOutside, QObject* parent)
    : QObject(parent), m_home(std::move(home)), m_openOutside(std::move(openOutside))
{
}

bool HelpPagePolicy::isHelpAddress(const QUrl& address)
{
    return common::utils::isHttpsAddress(address);
}

bool HelpPagePolicy::isInside(const QUrl& home, const QUrl& url)
{
    return common::utils::isOnSite(home, url);
}

bool HelpPagePolicy::admit(const QUrl& url, bool mainFrame, bool linkFollowed)
{
    if (isInside(m_home, url)) {
        return true;
    }
    if (mainFrame && linkFollowed && m_openOutside) {
        qCInfo(lcWebWindow) << "a link that leaves the help centre goes to the desktop";
        (void)m_openOutside(url);
    } else {
        qCInfo(lcWebWindow) << "refused a navigation away from the help centre, scheme" << url.scheme();
    }
    return false;
}

} // namespace tanvex::platform::webwindow
