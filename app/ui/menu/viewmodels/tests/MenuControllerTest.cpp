/*
 * Checks the lazy wrapper around a menu controller: the maker runs on the first forwarded call,
 * its controller then serves the later calls, and a maker that returns null makes each call throw
 * and leaves the wrapper uninitialized.
 */
#include "app/ui/menu/viewmodels/MenuController.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace tanvex::app::ui::menu {
namespace {

class RecordingController final : public MenuController {
public:
    void closeMenu() override { calls += "close "; }
    void openMenu() override { calls += "open "; }
    std::string calls;
};

TEST(MenuControllerLazyTest, MakesTheControllerOnFirstUseOnlyAndForwardsEveryCall)
{
    int made = 0;
    auto controller = std::make_shared<RecordingController>();
    MenuController::Lazy lazy([&] {
        ++made;
        return controller;
    });
    // Asking isInitialized() must not run the maker itself, so `made` is still 0 here.
    EXPECT_FALSE(lazy.isInitialized());
    EXPECT_EQ(made, 0);

    lazy.openMenu();
    lazy.closeMenu();
    lazy.openMenu();
    EXPECT_TRUE(lazy.isInitialized());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(controller->calls, "open close open ");
    EXPECT_EQ(&lazy.value(), controller.get());
}

TEST(MenuControllerLazyTest, AMakerThatGivesNothingFailsTheCallAndIsAskedAgainLater)
{
    int made = 0;
    MenuController::Lazy lazy([&]() -> std::shared_ptr<MenuController> {
        ++made;
        return nullptr;
    });
    EXPECT_THROW(lazy.openMenu(), std::logic_error);
    EXPECT_FALSE(lazy.isInitialized());
    EXPECT_THROW(lazy.closeMenu(), std::logic_error);
    // Two failed calls give two maker runs, because a null result is not remembered.
    EXPECT_EQ(made, 2);
}

} // namespace
} // namespace tanvex::app::ui::menu
