#pragma once

#include "app/utils/SceneHostView.h"
#include "common/presentation/component/Lifecycle.h"

#include <QPointer>
#include <QQmlEngine>

#include <functional>
#include <memory>

class QQuickWindow;

namespace tanvex::app::utils {

// What the host draws, made once with the host's engine and the view to draw into; dropped (and
// with it everything it made) when the host is disposed.
class SceneContent {
public:
    virtual ~SceneContent() = default;
};

// Puts the whole UI into the window: makes the root view (SceneHostView) over the window's
// content, a QML engine that can draw the app's pictures ("image://tanvex" over the shared image
// loader, "image://vectoricons", "image://flags"), and then the content. Qt Quick draws the scene
// and dispatches its input. When the life cycle is destroyed the host disposes itself: the
// content and the engine go; the view stays in the window. Main thread only.
class ComposeNSViewDelegate final {
public:
    using Content = std::function<std::unique_ptr<SceneContent>(QQmlEngine& engine, QQuickItem& view)>;

    // A life cycle that is already destroyed disposes the host at once: no content is made.
    ComposeNSViewDelegate(QQuickWindow* window, std::shared_ptr<common::component::Lifecycle> lifecycle,
                          Content content);
    ~ComposeNSViewDelegate();
    ComposeNSViewDelegate(const ComposeNSViewDelegate&) = delete;
    ComposeNSViewDelegate& operator=(const ComposeNSViewDelegate&) = delete;

    // The window's root view (null once the window is gone).
    [[nodiscard]] SceneHostView* view() const { return m_view; }
    // The scene's engine; none once the host is disposed.
    [[nodiscard]] QQmlEngine* engine() { return m_engine.get(); }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    [[nodiscard]] bool hasContent() const { return m_content != nullptr; }

    // Ends the scene: the content goes, then the engine. A second call fails with
    // std::logic_error "ComposeWindow is already disposed" and changes nothing.
    void dispose();

private:
    class DestroyWatch;

    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickWindow> m_window;
    QPointer<SceneHostView> m_view;
    std::shared_ptr<common::component::Lifecycle> m_lifecycle;
    std::shared_ptr<DestroyWatch> m_watch;
    std::unique_ptr<SceneContent> m_content;
    bool m_disposed = false;
};

} // namespace tanvex::app::utils
