/*
 * Opens web pages in windows for the whole process and keeps their controllers as direct QObject
 * children of one shared object. Listing and closing search those children, so no second list has
 * to be kept in step. The engine is made on first use and handed to each controller.
 */
#include "common/ui/support/HelpWindows.h"

#include <QCoreApplication>
#include <QQmlEngine>

namespace tanvex::common::support {

namespace {
HelpWindows* g_shared = nullptr;
} // namespace

HelpWindows& HelpWindows::shared()
{
    if (!g_shared) {
        g_shared = new HelpWindows();
        // Runs while the application object is going, before the windowing system is: the
        // windows are destroyed while they still can be.
        qAddPostRoutine([]() {
            delete g_shared;
            g_shared = nullptr;
        });
    }
    return *g_shared;
}

HelpWindows::HelpWindows() = default;

HelpWindows::~HelpWindows()
{
    // The windows before the engine that made them.
    qDeleteAll(findChildren<platform::webwindow::WebWindowController*>(Qt::FindDirectChildrenOnly));
    // Left to the QObject base, the controllers would be deleted only after the members, and so
    // after the engine.
    m_engine.reset();
}

QQmlEngine& HelpWindows::engine()
{
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    return *m_engine;
}

QPointer<platform::webwindow::WebWindowController> HelpWindows::open(
    const QString& url, std::function<void()> onLoaded, const coroutines::CoroutineScope& scope,
    platform::webwindow::HelpPagePolicy::OpenOutside openOutside)
{
    auto* controller = new platform::webwindow::WebWindowController(&engine(), this, scope, std::move(openOutside));
    controller->show(url, std::move(onLoaded));
    if (!controller->window()) {
        delete controller;
        return nullptr;
    }
    connect(controller, &platform::webwindow::WebWindowController::windowChanged, controller, [controller]() {
        if (!controller->window()) {
            // Deferred because this runs inside the controller's own signal.
            controller->deleteLater();
        }
    });
    return controller;
}

QList<platform::webwindow::WebWindowController*> HelpWindows::controllers() const
{
    QList<platform::webwindow::WebWindowController*> open;
    for (auto* c : findChildren<platform::webwindow::WebWindowController*>(Qt::FindDirectChildrenOnly)) {
        // A controller waiting for its deferred deletion is still a child but has no window.
        if (c->window()) {
            open.append(c);
        }
    }
    return open;
}

void HelpWindows::closeAll()
{
    // The loop walks a list returned by value, so closing cannot disturb it.
    for (auto* c : controllers()) {
        c->window()->close();
    }
}

} // namespace tanvex::common::support
