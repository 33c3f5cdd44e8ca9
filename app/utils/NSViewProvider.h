#pragma once

#include <memory>

class QQuickItem;

namespace tanvex::app::utils {

// Gives the item the whole UI is drawn in: the window's root view.
class NSViewProvider {
public:
    virtual ~NSViewProvider() = default;
    [[nodiscard]] virtual QQuickItem* view() const = 0;
};

// The process's provider (the app's entry, which sets itself when it is made); none before.
void setRootViewProvider(std::shared_ptr<NSViewProvider> provider);
[[nodiscard]] std::shared_ptr<NSViewProvider> rootViewProvider();

} // namespace tanvex::app::utils
