#include "platform/webwindow/WebWindowController.h"

#include "common/core/coroutines/Delay.h"
#include "platform/webwindow/HelpRequestFilter.h"
#include "platform/webwindow/WebEngineSetup.h"

#include <QDir>
#include <QGuiApplication>
#include <QLibrary>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QUrl>

Q_LOGGING_CATEGORY(lcWebWindow, "tanvex.platform.webwindow")

namespace tanvex::platform::webwindow {

namespace {

// The entry point of the request filter's module, loaded once from the program's own folder (null
// when it cannot be loaded).
FilterRequests requestFilter()
{
    static const FilterRequests entry = []() -> FilterRequests {
        QLibrary module(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(TANVEX_WEBWINDOW_REQUESTS_MODULE)));
        auto found = reinterpret_cast<FilterRequests>(module.resolve(kFilterRequestsEntry));
        if (!found) {
            qCWarning(lcWebWindow).noquote() << "cannot load the help pages' request filter:" << module.errorString();
        }
        return found;
    }();
    return entry;
}

// Makes the pages of `view` send requests only to the site of `home`.
bool filterRequests(QObject* view, const QUrl& home)
{
    const FilterRequests filter = requestFilter();
    QObject* profile = view ? view->property("profile").value<QObject*>() : nullptr;
    return filter && filter(profile, [home](const QUrl& url) {
               if (HelpPagePolicy::isInside(home, url)) {
                   return true;
               }
               qCInfo(lcWebWindow) << "blocked a request of a help page away from the help centre, scheme"
                                   << url.scheme();
               return false;
           });
}

} // namespace

WebWindowController::WebWindowController(QQmlEngine* engine, QObject* parent, common::coroutines::CoroutineScope scope,
                                         HelpPagePolicy::OpenOutside openOutside)
    : QObject(parent), m_scope(std::move(scope)), m_openOutside(std::move(openOutside))
{
    if (!engine) {
        m_ownEngine = std::make_unique<QQmlEngine>();
        m_ownEngine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        engine = m_ownEngine.get();
    }
    m_engine = engine;
}

WebWindowController::~WebWindowController()
{
    m_watch.cancel();
    if (QQuickWindow* window = m_window.data()) {
        // Its destruction hides it; that is no closing by the user.
        disconnect(window, nullptr, this, nullptr);
        delete window;
    }
}

void WebWindowController::show(const QString& url, std::function<void()> onLoaded)
{
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->requestActivate();
        return;
    }
    const QUrl address(url, QUrl::StrictMode);
    if (!HelpPagePolicy::isHelpAddress(address)) {
        qCWarning(lcWebWindow) << "refused to open a help page that is not an https address";
        return;
    }
    if (!webEngineCanStart()) {
        qCWarning(lcWebWindow) << "the web engine cannot start in this process: it shares no OpenGL context";
        return;
    }
    // Before the view starts the engine: nothing its pages do reaches another site.
    if (!keepWebEngineToSite(address)) {
        return;
    }
    auto* policy = new HelpPagePolicy(address, m_openOutside, this);
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Tanvex/Platform/WebWindow/WebWindow.qml")));
    QObject* created = component.createWithInitialProperties({{QStringLiteral("policy"), QVariant::fromValue(policy)}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    if (!window) {
        qCWarning(lcWebWindow).noquote() << "cannot make the help window:" << component.errorString();
        delete created;
        delete policy;
        return;
    }
    // The window's JavaScript reads the policy as long as the window lives.
    policy->setParent(window);
    QObject* view = window->findChild<QObject*>(QStringLiteral("webView"));
    // No page without its filter: the window opens only once every request goes through it.
    if (!filterRequests(view, address)) {
        qCWarning(lcWebWindow) << "the help window cannot filter its pages' requests; it does not open";
        delete window;
        return;
    }
    // The policy sees the user's input before the page does.
    window->installEventFilter(policy);
    window->setProperty("url", address);
    m_window = window;
    m_webView = view;
    // Closing a window hides it: that is the moment it goes.
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
        if (!visible) {
            windowWillClose(window);
        }
    });
    m_watch.cancel();
    m_watch = m_scope.launch(watchLoading(m_webView, std::move(onLoaded)));
    if (QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        window->setPosition(area.x() + (area.width() - Width) / 2, area.y() + (area.height() - Height) / 2);
    }
    window->show();
    window->raise();
    window->requestActivate();
    Q_EMIT windowChanged();
}

common::coroutines::Task<void> WebWindowController::watchLoading(QPointer<QObject> view, std::function<void()> onLoaded)
{
    while (view && view->property("pageLoading").toBool()) {
        co_await common::coroutines::delay(LoadPollMs);
    }
    co_await common::coroutines::delay(SettleMs);
    if (onLoaded) {
        onLoaded();
    }
}

void WebWindowController::executeJs(const QString& script)
{
    if (m_webView) {
        QMetaObject::invokeMethod(m_webView, "runJavaScript", Q_ARG(QString, script));
    }
}

void WebWindowController::setWebViewHidden(bool hidden)
{
    if (m_webView) {
        m_webView->setProperty("visible", !hidden);
    }
}

void WebWindowController::windowWillClose(QQuickWindow* closed)
{
    if (closed != m_window) {
        return;
    }
    m_watch.cancel();
    m_window.clear();
    disconnect(closed, nullptr, this, nullptr);
    closed->deleteLater();
    Q_EMIT windowChanged();
}

} // namespace tanvex::platform::webwindow
