#include "platform/webwindow/WebWindowController.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

Q_LOGGING_CATEGORY(lcWebWindow, "tanvex.platform.webwindow")

namespace tanvex::platform::webwindow {

WebWindowController::WebWindowController(QQmlEngine* engine, QObject* parent) : QObject(parent)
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
    if (QQuickWindow* window = m_window.data()) {
        // Its destruction hides it; that is no closing by the user.
        disconnect(window, nullptr, this, nullptr);
        delete window;
    }
}

void WebWindowController::show(const QUrl& url)
{
    if (m_window) {
        m_window->show();
        m_window->raise();
        m_window->requestActivate();
        return;
    }
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/qt/qml/Tanvex/Platform/WebWindow/WebWindow.qml")));
    QObject* created = component.createWithInitialProperties({{QStringLiteral("url"), url}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    if (!window) {
        qCWarning(lcWebWindow).noquote() << "cannot make the help window:" << component.errorString();
        delete created;
        return;
    }
    m_window = window;
    // Closing a window hides it: that is the moment it goes.
    connect(window, &QWindow::visibleChanged, this, [this, window](bool visible) {
        if (!visible) {
            windowWillClose(window);
        }
    });
    window->show();
    window->requestActivate();
    Q_EMIT windowChanged();
}

void WebWindowController::windowWillClose(QQuickWindow* closed)
{
    if (closed != m_window) {
        return;
    }
    m_window.clear();
    disconnect(closed, nullptr, this, nullptr);
    closed->deleteLater();
    Q_EMIT windowChanged();
}

} // namespace tanvex::platform::webwindow
