/*
 * Makes the real controller at most once under m_lock, so two first calls cannot both run m_make;
 * after a throw m_value stays null and the next call tries again.
 */
#include "app/ui/menu/viewmodels/MenuController.h"

#include <stdexcept>

namespace tanvex::app::ui::menu {

MenuController& MenuController::Lazy::value()
{
    std::lock_guard lock(m_lock);
    if (!m_value) {
        m_value = m_make ? m_make() : nullptr;
        if (!m_value) {
            throw std::logic_error("MenuController::Lazy: no controller was made");
        }
    }
    return *m_value;
}

bool MenuController::Lazy::isInitialized() const
{
    std::lock_guard lock(m_lock);
    return m_value != nullptr;
}

} // namespace tanvex::app::ui::menu
