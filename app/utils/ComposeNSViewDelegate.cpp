/*
 * Builds the scene in a fixed order: the engine with its import path and image providers, the root
 * view in the window, the life cycle subscription, and last the content, whose factory is handed
 * both engine and view. Teardown drops the content before the engine, whether it starts from the
 * life cycle's callback, a direct dispose() or the destructor. The m_disposed flag is shared by
 * these paths, so the callback leaves a host alone that was disposed by hand.
 */
#include "app/utils/ComposeNSViewDelegate.h"

#include "common/presentation/icons/FlagImageProvider.h"
#include "common/presentation/icons/VectorIconProvider.h"
#include "common/presentation/images/DefaultImageLoader.h"
#include "common/presentation/images/ImageProvider.h"

#include <QQuickWindow>

#include <stdexcept>

namespace tanvex::app::utils {

// Disposes the host when the life cycle is destroyed; forgets it when the host goes first.
class ComposeNSViewDelegate::DestroyWatch final : public common::component::LifecycleCallbacks {
public:
    explicit DestroyWatch(ComposeNSViewDelegate* host) : host(host) {}
    void onDestroy() override
    {
        if (host && !host->isDisposed()) {
            host->dispose();
        }
    }
    ComposeNSViewDelegate* host;
};

ComposeNSViewDelegate::ComposeNSViewDelegate(QQuickWindow* window,
                                             std::shared_ptr<common::component::Lifecycle> lifecycle, Content content)
    : m_engine(std::make_unique<QQmlEngine>()), m_window(window), m_lifecycle(std::move(lifecycle))
{
    // The engine's pictures and modules.
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Without a default loader the engine gets no provider under this id; the two icon providers
    // are added either way. The engine takes ownership of each, hence the bare new.
    if (auto loader = common::images::defaultImageLoader()) {
        m_engine->addImageProvider(common::images::ImageProvider::Id, new common::images::ImageProvider(loader));
    }
    m_engine->addImageProvider(common::icons::VectorIconProvider::Id, new common::icons::VectorIconProvider);
    m_engine->addImageProvider(common::icons::FlagImageProvider::Id, new common::icons::FlagImageProvider);

    // The root view over the window's content.
    m_view = new SceneHostView(this);
    m_view->fill(window);

    // Returning before the watch is made leaves m_watch null, so the destructor has nothing to
    // unsubscribe.
    if (m_lifecycle->state() == common::component::Lifecycle::State::Destroyed) {
        dispose();
        return;
    }
    m_watch = std::make_shared<DestroyWatch>(this);
    m_lifecycle->subscribe(m_watch.get());
    if (content) {
        m_content = content(*m_engine, *m_view);
    }
}

ComposeNSViewDelegate::~ComposeNSViewDelegate()
{
    if (m_watch) {
        // Cleared first, so a callback that still reaches the watch finds no host and does
        // nothing.
        m_watch->host = nullptr;
        if (m_lifecycle->state() != common::component::Lifecycle::State::Destroyed) {
            m_lifecycle->unsubscribe(m_watch.get());
        }
    }
    m_content.reset();
    m_engine.reset();
    // The QPointer reads null if the view was deleted elsewhere, and deleting null does nothing.
    delete m_view.data();
}

void ComposeNSViewDelegate::dispose()
{
    if (m_disposed) {
        throw std::logic_error("ComposeWindow is already disposed");
    }
    m_disposed = true;
    m_content.reset();
    m_engine.reset();
}

} // namespace tanvex::app::utils
