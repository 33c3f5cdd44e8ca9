#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/ui/other_platforms/OtherPlatformsVM.h"

#include <memory>

namespace tanvex::common::presentation {
class ExternalBrowser;
class SnackBarManager;
} // namespace tanvex::common::presentation
namespace tanvex::common::remote_config {
class ConfigStore;
}
namespace tanvex::common::utils {
class AppUtils;
}

namespace tanvex::app::ui::other_platforms {

// The other-platforms screen. The editions' download links come from the remote configuration's
// links, read when they are needed:
//
//   checkLinks  (once, started by whoever makes the view model) lists the editions that need a
//               link only when theirs is there and not blank; the list then stays for the screen
//   Copy        with a link: puts it on the clipboard, marks the edition as copied last and says
//               "copied"; without one nothing happens
//   Share       with a link: hands it to the sharing picker; where there is none (this desktop)
//               it is copied and marked as Copy does, and the snackbar says which edition's link
//               was copied and that no picker is why; without a link nothing happens
//
// Every action is a job of its own in the view model. The toolbar's back leaves the screen unless
// it is the only one on the stack.
class OtherPlatformsVMImpl final : public OtherPlatformsVM {
    Q_OBJECT

public:
    OtherPlatformsVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                         std::shared_ptr<const common::remote_config::ConfigStore> configStore,
                         std::shared_ptr<navigation::TanvexNavigator> navigator,
                         std::shared_ptr<common::utils::AppUtils> appUtils,
                         std::shared_ptr<common::presentation::ExternalBrowser> browser,
                         std::shared_ptr<common::presentation::SnackBarManager> snackBarManager);

    void checkLinks();
    void sendAction(OtherPlatformsAction action) override;

private:
    struct Collaborators;
    std::shared_ptr<Collaborators> m_c;
};

} // namespace tanvex::app::ui::other_platforms
