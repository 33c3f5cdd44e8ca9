#pragma once

#include "app/root/RootUIProvider.h"
#include "app/utils/ComposeNSViewDelegate.h"
#include "common/presentation/component/Lifecycle.h"

#include <memory>

namespace tanvex::app::root {

class ScreenPreparation;

// The top of the UI, the whole content of the window's host: a root component context built from
// the application's life cycle alone (its own state keeper with nothing to restore, instance
// keeper and back handler: navigation is never carried over from an earlier launch), the
// RootUIProvider the registry gives for it, and what that provider draws. All three are made
// once and live as long as this object; once the window has drawn, the screens a tap away from the
// main screen are prepared (ScreenPreparation).
class RootUI final : public utils::SceneContent {
public:
    RootUI(QQmlEngine& engine, QQuickItem& view, std::shared_ptr<common::component::Lifecycle> lifecycle);
    ~RootUI() override;

    [[nodiscard]] const std::shared_ptr<common::component::ComponentContext>& context() const { return m_context; }
    [[nodiscard]] const std::shared_ptr<RootUIProvider>& provider() const { return m_provider; }

    // The host's content: a RootUI over `lifecycle`.
    [[nodiscard]] static utils::ComposeNSViewDelegate::Content content(
        std::shared_ptr<common::component::Lifecycle> lifecycle);

private:
    std::shared_ptr<common::component::ComponentContext> m_context;
    std::shared_ptr<RootUIProvider> m_provider;
    std::unique_ptr<utils::SceneContent> m_drawn;
    // The screens a tap away, prepared after the first frame.
    std::unique_ptr<ScreenPreparation> m_preparation;
};

} // namespace tanvex::app::root
