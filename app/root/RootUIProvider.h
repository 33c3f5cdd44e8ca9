#pragma once

#include "app/utils/ComposeNSViewDelegate.h"
#include "common/presentation/component/ComponentContext.h"

#include <memory>

class QQmlEngine;
class QQuickItem;

namespace tanvex::app::root {

// How a product flavour draws the whole window: given the root component's context, it draws its
// root into `view` with `engine`. What it made lives as long as the returned content.
class RootUIProvider {
public:
    virtual ~RootUIProvider() = default;
    [[nodiscard]] virtual std::unique_ptr<utils::SceneContent> RootUI(
        QQmlEngine& engine, QQuickItem& view, std::shared_ptr<common::component::ComponentContext> context) = 0;
};

} // namespace tanvex::app::root
