#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace tanvex::app::ui::menu {

// Opens and closes the side menu's drawer. The menu's view model implements it; screens reach
// it through a Lazy, so holding one does not make the menu.
class MenuController {
public:
    virtual ~MenuController() = default;
    virtual void closeMenu() = 0;
    virtual void openMenu() = 0;

    class Lazy;
};

// A MenuController that forwards to the controller `make` gives the first time it is used
// (created once, then kept).
class MenuController::Lazy final : public MenuController {
public:
    explicit Lazy(std::function<std::shared_ptr<MenuController>()> make) : m_make(std::move(make)) {}

    void closeMenu() override { value().closeMenu(); }
    void openMenu() override { value().openMenu(); }

    // The controller, made now when it was not yet.
    [[nodiscard]] MenuController& value();
    [[nodiscard]] bool isInitialized() const;

private:
    std::function<std::shared_ptr<MenuController>()> m_make;
    std::shared_ptr<MenuController> m_value;
    mutable std::mutex m_lock;
};

} // namespace tanvex::app::ui::menu
