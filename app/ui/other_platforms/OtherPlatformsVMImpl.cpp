/*
 * Connects the screen to the remote configuration, the clipboard, the sharing picker and the
 * snackbars. Checking links and handling an action each launch a job in the view model's scope,
 * which reads links from the store and then writes its result through updateState. The link check
 * replaces just the list and an action just the copied mark, so neither undoes the other's work.
 * Links are not kept between actions, so an action uses what the store returns at that moment.
 */
#include "app/ui/other_platforms/OtherPlatformsVMImpl.h"

#include "app/texts/AppTexts.h"
#include "common/core/remote_config/store/ConfigStore.h"
#include "common/core/utils/AppUtils.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"

namespace tanvex::app::ui::other_platforms {

namespace {

using common::coroutines::Task;
using common::presentation::SnackBarInfo;

using Screens = common::navigation::StackNavigation<navigation::ScreenVMArgs>::Configs;

// The back of the toolbar: the top screen leaves when the stack holds more than one.
common::presentation::Callback backOf(const std::shared_ptr<navigation::TanvexNavigator>& navigator)
{
    // Holds the navigator weakly, because this callback lives on in the toolbar of the state and
    // its copies and should not keep the navigator alive. Once the navigator is gone, back does
    // nothing.
    return common::presentation::Callback([weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
        if (auto n = weak.lock()) {
            n->navigate(
                [](const Screens& stack) { return stack.size() > 1 ? Screens(stack.begin(), stack.end() - 1) : stack; },
                {});
        }
    });
}

} // namespace

// Grouped behind one shared pointer so that a job can take a single reference and keep all four
// alive while it is suspended.
struct OtherPlatformsVMImpl::Collaborators {
    std::shared_ptr<const common::remote_config::ConfigStore> configStore;
    std::shared_ptr<common::utils::AppUtils> appUtils;
    std::shared_ptr<common::presentation::ExternalBrowser> browser;
    std::shared_ptr<common::presentation::SnackBarManager> snackBars;
};

OtherPlatformsVMImpl::OtherPlatformsVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                                           std::shared_ptr<const common::remote_config::ConfigStore> configStore,
                                           std::shared_ptr<navigation::TanvexNavigator> navigator,
                                           std::shared_ptr<common::utils::AppUtils> appUtils,
                                           std::shared_ptr<common::presentation::ExternalBrowser> browser,
                                           std::shared_ptr<common::presentation::SnackBarManager> snackBarManager)
    : OtherPlatformsVM(std::move(componentContext), OtherPlatformsState::initial(backOf(navigator))),
      m_c(std::make_shared<Collaborators>(
          Collaborators{std::move(configStore), std::move(appUtils), std::move(browser), std::move(snackBarManager)}))
{
}

void OtherPlatformsVMImpl::checkLinks()
{
    viewModelScope().launch([this, c = m_c]() -> Task<void> {
        QList<AppPlatform> listed;
        for (const AppPlatform platform : allPlatforms()) {
            if (!requiresLink(platform)) {
                listed.append(platform);
                continue;
            }
            const std::optional<QString> link = co_await c->configStore->appLink(linkKey(platform));
            // Trimming makes a link of spaces or tabs count as none, so its edition stays off the
            // list.
            if (link && !link->trimmed().isEmpty()) {
                listed.append(platform);
            }
        }
        // The list is published once, after the last lookup, so the screen never shows a
        // half-built one.
        co_await common::presentation::updateState(*this, [listed](OtherPlatformsState s) {
            s.platforms = listed;
            return s;
        });
    });
}

void OtherPlatformsVMImpl::sendAction(OtherPlatformsAction action)
{
    viewModelScope().launch([this, c = m_c, action]() -> Task<void> {
        const AppPlatform platform = std::visit([](const auto& a) { return a.platform; }, action.kind);
        const std::optional<QString> link = co_await c->configStore->appLink(linkKey(platform));
        // Only a missing link stops the action. A blank one passes and is copied unchanged, unlike
        // in checkLinks.
        if (!link) {
            co_return;
        }
        const bool share = std::holds_alternative<OtherPlatformsAction::Share>(action.kind);
        // The picker is asked only for Share. If it takes the link, the job ends here with the
        // clipboard and the mark untouched; if it answers false, Share continues as a copy.
        if (share && c->browser->openSharing(*link)) {
            co_return;
        }
        c->appUtils->copyText(*link);
        co_await common::presentation::updateState(*this, [platform](OtherPlatformsState s) {
            s.lastCopied = platform;
            return s;
        });
        if (share) {
            // No sharing picker on this desktop: the user is told what was copied instead, and why.
            c->snackBars->showMessage(SnackBarInfo::error(
                textDataWithArgs(AppString::other_platforms_no_picker_link_copied, {displayName(platform)})));
        } else {
            c->snackBars->showMessage(SnackBarInfo::success(textData(AppString::copied)));
        }
    });
}

} // namespace tanvex::app::ui::other_platforms
