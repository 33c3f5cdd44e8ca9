#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QEvent;

namespace tanvex::platform::webwindow {

// Where a help window may go. It shows pages of one site, its home: https on the host (and port)
// of the page it was opened with. Every navigation elsewhere is refused inside the window, in
// every frame; a link the page follows goes to `openOutside` instead (the desktop's opener, which
// applies its own checks), anything else that tried to leave (a redirect, a form, a frame) is
// dropped. Links of schemes the engine does not know never reach the desktop: the window refuses
// them before they come here.
// The engine reports a page's script that sets its address as a followed link too, so a link
// leaves only right after the user's own input in the window: a press of a mouse button, of a
// key or a touch, then at most one followed link per press, within GestureMs of the input's
// last event (on the coroutine kit's clock). The window's input reaches the policy through its
// event filter (the window installs it); a page's script cannot make such input.
class HelpPagePolicy final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by WebWindowController")

public:
    using OpenOutside = std::function<bool(const QUrl&)>;

    static constexpr qint64 GestureMs = 1000;

    // `home`: the page the window opens with. No `openOutside`: links that leave are dropped.
    HelpPagePolicy(QUrl home, OpenOutside openOutside, QObject* parent = nullptr);

    // Whether a window may open `address` at all: a valid https URL with a host.
    [[nodiscard]] static bool isHelpAddress(const QUrl& address);
    // Whether `url` is on the site of `home` (https, same host and port). A page's requests (its
    // frames, pictures, scripts, fetches, sockets) go only there.
    [[nodiscard]] static bool isInside(const QUrl& home, const QUrl& url);

    // Whether the engine may go to `url` in this window (`mainFrame`: the page itself, not a
    // frame in it; `linkFollowed`: the page follows a link). A followed link of the page itself
    // that leaves the site is handed to `openOutside` when it follows the user's input (see
    // above); the answer is false then too. Every followed link of the page uses up the input.
    Q_INVOKABLE bool admit(const QUrl& url, bool mainFrame, bool linkFollowed);

    // Notes the user's input in the window being watched; lets every event through.
    bool eventFilter(QObject* watched, QEvent* event) override;

    [[nodiscard]] const QUrl& home() const { return m_home; }

private:
    // Whether the user's input allows a link to leave now; uses it up.
    bool takeUserInput();

    QUrl m_home;
    OpenOutside m_openOutside;
    // A press that no followed link has used yet, and when the input last came.
    bool m_unusedPress = false;
    qint64 m_lastInputMs = 0;
};

} // namespace tanvex::platform::webwindow
