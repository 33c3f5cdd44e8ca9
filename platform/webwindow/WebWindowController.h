#pragma once

#include "common/core/app/App.h"
#include "common/core/coroutines/CoroutineScope.h"
#include "platform/webwindow/HelpPagePolicy.h"

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QString>

#include <functional>
#include <memory>

class QQmlEngine;

namespace tanvex::platform::webwindow {

// Shows one help-centre page in a window of its own ("Web", 550 x 800, centred). The page's web
// view stays hidden until the owner reveals it, so the owner can clean the page up first. While
// the window is open, show() brings it to the front (the page is not loaded again); once the
// user closed it, the controller forgets it (and stops its load watch), and the next show()
// makes a new window.
// A window stays on the site of its page (HelpPagePolicy): https on that page's host and port.
// A link the user clicks to anywhere else goes to `openOutside` (the desktop's opener), one per
// press of the user's, every other way out is refused, and links of schemes the engine does not
// know are refused before they reach the desktop. Its pages send no request anywhere else either
// (HelpRequestFilter.h): a window whose requests cannot be filtered does not open. Nor does the
// web engine reach anything else for them (keepWebEngineToSite): it is kept to the site of the
// first window of the process, and a window of another site does not open.
// The program calls prepareWebEngine() before it makes its QGuiApplication.
class WebWindowController final : public QObject {
    Q_OBJECT

public:
    static constexpr int Width = 550;
    static constexpr int Height = 800;
    static constexpr qint64 LoadPollMs = 100;
    static constexpr qint64 SettleMs = 200;

    // Windows are made with `engine` (one of the controller's own when none is given); the
    // engine must import the static QML plugin Tanvex_Platform_WebWindowPlugin. The load watch
    // runs in `scope`. Links that leave a page's site go to `openOutside` (none: dropped).
    explicit WebWindowController(QQmlEngine* engine = nullptr, QObject* parent = nullptr,
                                 common::coroutines::CoroutineScope scope = common::app::applicationScope(),
                                 HelpPagePolicy::OpenOutside openOutside = {});
    ~WebWindowController() override;

    // Opens `url` in a new window, or brings the open one to the front. A text that is no https
    // URL with a host opens nothing, nor does any page when the engine cannot start here
    // (webEngineCanStart), is kept to another site, or its window cannot be made or filtered:
    // window() stays null. With a new window, `onLoaded`
    // runs once, 200 ms after the page has stopped loading (also when it failed to load); the loading is looked at
    // every 100 ms.
    void show(const QString& url, std::function<void()> onLoaded = {});
    // Runs `script` in the page, not waiting for it; its result and errors are ignored. Nothing
    // happens without a web view.
    void executeJs(const QString& script);
    // Shows or hides the page inside the window.
    void setWebViewHidden(bool hidden);

    // The window now open, or null.
    [[nodiscard]] QQuickWindow* window() const { return m_window; }
    // The web view of the last window made (null once that window is gone).
    [[nodiscard]] QObject* webView() const { return m_webView; }
    // The window `closed` is closing: forgotten when it is the stored one.
    void windowWillClose(QQuickWindow* closed);

Q_SIGNALS:
    void windowChanged();

private:
    static common::coroutines::Task<void> watchLoading(QPointer<QObject> view, std::function<void()> onLoaded);

    std::unique_ptr<QQmlEngine> m_ownEngine;
    QQmlEngine* m_engine;
    common::coroutines::CoroutineScope m_scope;
    HelpPagePolicy::OpenOutside m_openOutside;
    QPointer<QQuickWindow> m_window;
    QPointer<QObject> m_webView;
    common::coroutines::Job m_watch;
};

} // namespace tanvex::platform::webwindow
