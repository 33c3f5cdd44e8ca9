#pragma once

class QQuickItem;

namespace tanvex::app::utils {

// Gives the item the whole UI is drawn in: the window's root view.
class NSViewProvider {
public:
    virtual ~NSViewProvider() = default;
    [[nodiscard]] virtual QQuickItem* view() const = 0;
};

} // namespace tanvex::app::utils
