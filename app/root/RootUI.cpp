/*
 * Builds the window's content in order of dependence: the context, the provider made for it, what
 * that provider draws, then the preparation of further screens. Destruction runs the other way.
 */
#include "app/root/RootUI.h"

#include "app/root/ScreenPreparation.h"
#include "common/core/app/App.h"
#include "common/core/di/Registry.h"

namespace tanvex::app::root {

RootUI::RootUI(QQmlEngine& engine, QQuickItem& view, std::shared_ptr<common::component::Lifecycle> lifecycle)
    : m_context(std::make_shared<common::component::DefaultComponentContext>(std::move(lifecycle)))
{
    m_provider = common::app::koin().get<RootUIProvider>(
        common::di::Parameters::of<common::component::ComponentContext>(m_context));
    m_drawn = m_provider->RootUI(engine, view, m_context);
    // Comes after the drawing and waits for a frame of the view's window before preparing
    // anything.
    m_preparation = std::make_unique<ScreenPreparation>(engine, view, ScreenPreparation::oneTapAway());
}

RootUI::~RootUI()
{
    // What the provider drew goes before the provider and the context.
    m_preparation.reset();
    m_drawn.reset();
}

utils::ComposeNSViewDelegate::Content RootUI::content(std::shared_ptr<common::component::Lifecycle> lifecycle)
{
    // The factory keeps its own life cycle pointer and copies it into each RootUI, so it can be
    // called more than once.
    return [lifecycle = std::move(lifecycle)](QQmlEngine& engine,
                                              QQuickItem& view) -> std::unique_ptr<utils::SceneContent> {
        return std::make_unique<RootUI>(engine, view, lifecycle);
    };
}

} // namespace tanvex::app::root
