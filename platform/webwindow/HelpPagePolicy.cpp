/*
 * Judges each navigation of a help window by its target's site and the user's latest input. The
 * event filter records presses and input times as events pass, and admit() spends that record
 * through takeUserInput() when the page itself follows a link. An outside link therefore leaves
 * only if its press was filtered first.
 */
#include "platform/webwindow/HelpPagePolicy.h"

#include "common/core/coroutines/Clock.h"
#include "common/core/utils/UrlUtils.h"

#include <QEvent>
#include <QKeyEvent>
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
    const bool followedByThePage = mainFrame && linkFollowed;
    // Taken before the site check, so a link within the site spends the press too; the short
    // circuit keeps frames and redirects from spending it.
    const bool userInput = followedByThePage && takeUserInput();
    if (isInside(m_home, url)) {
        return true;
    }
    if (followedByThePage && userInput && m_openOutside) {
        qCInfo(lcWebWindow) << "a link that leaves the help centre goes to the desktop";
        (void)m_openOutside(url);
    } else if (followedByThePage && !userInput) {
        qCInfo(lcWebWindow) << "refused a link that left the help centre without the user's input";
    } else {
        qCInfo(lcWebWindow) << "refused a navigation away from the help centre, scheme" << url.scheme();
    }
    return false;
}

bool HelpPagePolicy::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // A key held down repeats its press: still the one press.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            m_unusedPress = true;
        }
        // Repeats renew the time too, so a key held for long still counts as recent.
        m_lastInputMs = common::coroutines::clock().monotonicMs();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        m_unusedPress = true;
        m_lastInputMs = common::coroutines::clock().monotonicMs();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
    case QEvent::TouchEnd: m_lastInputMs = common::coroutines::clock().monotonicMs(); break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

bool HelpPagePolicy::takeUserInput()
{
    // Press at 5000, release at 5800: a link at 6700 is 900 ms after the release and passes; a
    // second at 6750 finds the press spent.
    const bool recent = common::coroutines::clock().monotonicMs() - m_lastInputMs <= GestureMs;
    const bool allowed = m_unusedPress && recent;
    m_unusedPress = false;
    return allowed;
}

} // namespace tanvex::platform::webwindow
