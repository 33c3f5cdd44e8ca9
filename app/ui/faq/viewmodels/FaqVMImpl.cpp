/*
 * Turns each FAQ button action into a coroutine that asks a service to open, copy or mail
 * something. sendAction launches carryOut in the view model's scope, and carryOut runs the handler
 * for the action. The website handlers share officialWebsite, which looks the link up at that
 * moment, and the copying handlers end in showCopied. The state comes from the arguments and
 * carries a Back callback that pops the top screen.
 */
#include "app/ui/faq/viewmodels/FaqVMImpl.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/remote_config/store/Links.h"

namespace tanvex::app::ui::faq {

using common::coroutines::Task;
using common::presentation::SnackBarInfo;

namespace {

// The top screen leaves when the stack holds two or more; a stack of one stays as it is.
void popScreen(common::navigation::StackNavigation<navigation::ScreenVMArgs>& navigator)
{
    using Configs = common::navigation::StackNavigation<navigation::ScreenVMArgs>::Configs;
    navigator.navigate(
        [](const Configs& stack) { return stack.size() > 1 ? Configs(stack.begin(), stack.end() - 1) : stack; }, {});
}

} // namespace

FaqVMImpl::FaqVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                     std::shared_ptr<const navigation::FaqArgs> args,
                     std::shared_ptr<common::presentation::ExternalBrowser> externalBrowser,
                     std::shared_ptr<common::support::SupportNavigator> supportNavigator,
                     std::shared_ptr<common::remote_config::ConfigStore> configStore,
                     std::shared_ptr<common::utils::AppUtils> appUtils,
                     std::shared_ptr<navigation::TanvexNavigator> navigator,
                     std::shared_ptr<common::presentation::SnackBarManager> snackBarManager)
    : FaqVM(
          [args, weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
              // Base classes are initialised before members, so the weak pointer is taken before
              // navigator is moved into m_navigator below. Holding it weakly keeps the state's
              // callback from prolonging the navigator's life; once the navigator is gone, Back
              // does nothing.
              return buildFaqState(args->email, common::presentation::Callback([weak] {
                                       if (auto nav = weak.lock()) {
                                           popScreen(*nav);
                                       }
                                   }));
          },
          std::move(componentContext)),
      m_externalBrowser(std::move(externalBrowser)),
      m_supportNavigator(std::move(supportNavigator)),
      m_configStore(std::move(configStore)),
      m_appUtils(std::move(appUtils)),
      m_navigator(std::move(navigator)),
      m_snackBarManager(std::move(snackBarManager))
{
}

void FaqVMImpl::sendAction(FaqAction action)
{
    viewModelScope().launch([this, action]() -> Task<void> { co_await carryOut(action); });
}

Task<void> FaqVMImpl::carryOut(FaqAction action)
{
    switch (action) {
    case FaqAction::InAppSupport: handleOpenSupport(); co_return;
    case FaqAction::CopyEmailSupport: co_await handleCopyEmail(); co_return;
    case FaqAction::EmailSupport: co_await m_supportNavigator->openEmailSupport(); co_return;
    case FaqAction::CopyOfficialWebsiteLink: co_await handleCopyWebsiteLink(); co_return;
    case FaqAction::CurrentVersion: m_supportNavigator->openArticle(kCurrentVersionArticleId); co_return;
    case FaqAction::OfficialWebsite: co_await handleOpenWebsite(); co_return;
    }
}

Task<void> FaqVMImpl::handleOpenWebsite()
{
    if (const std::optional<QString> link = co_await officialWebsite()) {
        // Whether the system opened it makes no difference here.
        (void)m_externalBrowser->openUrl(*link);
    }
}

Task<void> FaqVMImpl::handleCopyWebsiteLink()
{
    if (const std::optional<QString> link = co_await officialWebsite()) {
        m_appUtils->copyText(*link);
        showCopied();
    }
}

Task<void> FaqVMImpl::handleCopyEmail()
{
    // The address is awaited first, so a read that throws leaves both the clipboard and the snack
    // bar untouched.
    m_appUtils->copyText(co_await common::remote_config::emailSupportLink(m_configStore));
    showCopied();
}

void FaqVMImpl::handleOpenSupport()
{
    // The task captures the support navigator and not this, so it does not reach into the view
    // model, and carryOut finishes without waiting for support to open.
    viewModelScope().launch(
        [support = m_supportNavigator]() -> Task<void> { co_await support->navigateToSupport(std::nullopt); });
}

Task<std::optional<QString>> FaqVMImpl::officialWebsite() const
{
    // Read again at every action, so a link configured while the screen is open is used by the
    // next press; a missing entry comes back as an empty optional.
    const common::remote_config::AppLinks links = co_await m_configStore->appLinks()->get();
    co_return links.value(common::remote_config::LinkType::OfficialWebSite);
}

void FaqVMImpl::showCopied()
{
    m_snackBarManager->showMessage(SnackBarInfo::success(textData(AppString::copied)));
}

} // namespace tanvex::app::ui::faq
