#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace tanvex::platform::webwindow {

// Where a help window may go. It shows pages of one site, its home: https on the host (and port)
// of the page it was opened with. Every navigation elsewhere is refused inside the window, in
// every frame; a link the page follows goes to `openOutside` instead (the desktop's opener, which
// applies its own checks), anything else that tried to leave (a redirect, a form, a frame) is
// dropped. The engine reports a page's script that sets its address as a followed link too.
// Links of schemes the engine does not know never reach the desktop: the window refuses them
// before they come here.
class HelpPagePolicy final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by WebWindowController")

public:
    using OpenOutside = std::function<bool(const QUrl&)>;

    // `home`: the page the window opens with. No `openOutside`: links that leave are dropped.
    HelpPagePolicy(QUrl home, OpenOutside openOutside, QObject* parent = nullptr);

    // Whether a window may open `address` at all: a valid https URL with a host.
    [[nodiscard]] static bool isHelpAddress(const QUrl& address);
    // Whether `url` is on the site of `home` (https, same host and port).
    [[nodiscard]] static bool isInside(const QUrl& home, const QUrl& url);

    // Whether the engine may go to `url` in this window (`mainFrame`: the page itself, not a
    // frame in it; `linkFollowed`: the page follows a link). A followed link of the page itself
    // that leaves the site is handed to `openOutside`; the answer is false then too.
    Q_INVOKABLE bool admit(const QUrl& url, bool mainFrame, bool linkFollowed);

    [[nodiscard]] const QUrl& home() const { return m_home; }

private:
    QUrl m_home;
    OpenOutside m_openOutside;
};

} // namespace tanvex::platform::webwindow
