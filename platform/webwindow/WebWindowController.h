#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QUrl>

#include <memory>

class QQmlEngine;

namespace tanvex::platform::webwindow {

// Shows help-centre pages in a window of their own. While the window is open, show() brings it
// to the front (the page is not loaded again); once the user closed it, the controller forgets it
// and the next show() makes a new window.
// The program calls QtWebEngineQuick::initialize() before it makes its QGuiApplication.
class WebWindowController final : public QObject {
    Q_OBJECT

public:
    // Windows are made with `engine` (one of the controller's own when none is given); the
    // engine must import the static QML plugin Tanvex_Platform_WebWindowPlugin.
    explicit WebWindowController(QQmlEngine* engine = nullptr, QObject* parent = nullptr);
    ~WebWindowController() override;

    void show(const QUrl& url);
    // The window now open, or null.
    [[nodiscard]] QQuickWindow* window() const { return m_window; }
    // The window `closed` is closing: forgotten when it is the stored one.
    void windowWillClose(QQuickWindow* closed);

Q_SIGNALS:
    void windowChanged();

private:
    std::unique_ptr<QQmlEngine> m_ownEngine;
    QQmlEngine* m_engine;
    QPointer<QQuickWindow> m_window;
};

} // namespace tanvex::platform::webwindow
