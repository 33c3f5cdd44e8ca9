/*
 * Connects the websites screen to the screen stack, the repository, the snackbars and the browser.
 * Stored sites flow one way: the repository reports a list, rowsOf maps it and the result replaces
 * the rows of the state. User actions flow the other way, from sendAction through carryOut to a
 * helper or a service. The action code never edits the rows itself, so a change shows only once
 * the repository reports it.
 */
#include "app/ui/websites/viewmodels/WebsitesVMImpl.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"

namespace tanvex::app::ui::websites {

namespace {

using common::coroutines::Task;
using common::presentation::SnackBarInfo;
using common::websites::EditSiteResult;
using common::websites::WebsiteModel;
using ScreenStack = common::navigation::StackNavigation<navigation::ScreenVMArgs>;

// The top screen leaves when the stack holds two or more; a stack of one stays as it is.
void popScreen(ScreenStack& navigator)
{
    using Configs = ScreenStack::Configs;
    // With [splash, websites] the result is [splash]; with [websites] the same stack is returned,
    // so the screen stack is never emptied from here.
    navigator.navigate(
        [](const Configs& stack) { return stack.size() > 1 ? Configs(stack.begin(), stack.end() - 1) : stack; }, {});
}

QList<WebsitesItem> rowsOf(const QList<WebsiteModel>& sites)
{
    QList<WebsitesItem> rows;
    rows.reserve(sites.size());
    for (const WebsiteModel& site : sites) {
        rows.append(toWebsitesItem(site));
    }
    return rows;
}

} // namespace

WebsitesVMImpl::WebsitesVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                               std::shared_ptr<const navigation::WebsitesArgs> args,
                               std::shared_ptr<navigation::TanvexNavigator> navigator,
                               std::shared_ptr<common::websites::WebsitesRepository> websitesRepository,
                               std::shared_ptr<common::presentation::SnackBarManager> snackBarManager,
                               std::shared_ptr<common::presentation::ExternalBrowser> externalBrowser)
    : WebsitesVM(
          [args, weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
              // The base class is built before the members, so navigator is still set when the
              // weak pointer is taken and is moved from only later. The back callback lives in the
              // state; holding the navigator weakly keeps it from prolonging the navigator's life,
              // and once that is gone the button does nothing.
              return initialWebsitesState(*args, common::presentation::Callback([weak] {
                  if (auto nav = weak.lock()) {
                      popScreen(*nav);
                  }
              }));
          },
          std::move(componentContext)),
      m_navigator(std::move(navigator)),
      m_websitesRepository(std::move(websitesRepository)),
      m_snackBarManager(std::move(snackBarManager)),
      m_externalBrowser(std::move(externalBrowser))
{
    auto rows =
        common::presentation::onEachVM(m_websitesRepository->webSites(),
                                       [this](const QList<WebsiteModel>& sites) -> Task<void> {
                                           // Only the rows are replaced. The toolbar, with its
                                           // back callback, is carried over from the current
                                           // state.
                                           co_await common::presentation::updateState(*this, [rows = rowsOf(sites)](
                                                                                                 WebsitesState s) {
                                               s.websites = rows;
                                               return s;
                                           });
                                       });
    // The handler above has already done the work for each list, so the collector has nothing left
    // to do; collecting is what keeps the flow running.
    viewModelScope().launch([rows]() -> Task<void> { co_await rows.collect([](auto) {}); });
}

void WebsitesVMImpl::sendAction(WebsitesAction action)
{
    // The task owns its copy of the action, since the caller's is gone once this returns. Nothing
    // makes a later action wait for an earlier one, and an exception from the repository ends just
    // the task it came up in.
    viewModelScope().launch([this, action = std::move(action)]() -> Task<void> { co_await carryOut(action); });
}

Task<void> WebsitesVMImpl::carryOut(WebsitesAction action)
{
    // The pointers taken here point into the by-value parameter, which lives in the coroutine's
    // frame and so stays valid across each co_await.
    if (const auto* open = std::get_if<WebsitesAction::Open>(&action.kind)) {
        // Whether the system opened it makes no difference here.
        (void)m_externalBrowser->openUrl(open->url);
    } else if (const auto* edit = std::get_if<WebsitesAction::Edit>(&action.kind)) {
        co_await editSite(*edit);
    } else if (const auto* del = std::get_if<WebsitesAction::Delete>(&action.kind)) {
        co_await m_websitesRepository->deleteSite(del->id);
    } else if (const auto* add = std::get_if<WebsitesAction::Add>(&action.kind)) {
        co_await addWebSite(add->url);
    }
}

Task<void> WebsitesVMImpl::editSite(WebsitesAction::Edit edit)
{
    // The repository takes the address before the title, the reverse of the order in Edit. All
    // three are QString, so swapped arguments would still compile.
    const EditSiteResult result = co_await m_websitesRepository->editSite(edit.id, edit.url, edit.title);
    switch (result) {
    case EditSiteResult::Saved:
    case EditSiteResult::NoSuchSite:
        // The list brings the change; a site that is gone changes nothing.
        co_return;
    case EditSiteResult::InvalidAddress:
        // Nothing was stored: say so, or the row would look saved while it shows the old address.
        m_snackBarManager->showMessage(SnackBarInfo::error(textData(AppString::websites_invalid_address)));
        co_return;
    }
}

Task<void> WebsitesVMImpl::addWebSite(QString url)
{
    const bool ok = co_await m_websitesRepository->addNewSite(std::move(url));
    // A refused address raises no event, so an add field that closes on the event stays open.
    if (ok) {
        m_snackBarManager->showMessage(SnackBarInfo::success(textData(AppString::websites_successful_save)));
        emitEvent(WebsitesEvent::SiteAddedSuccessfully{});
    } else {
        m_snackBarManager->showMessage(SnackBarInfo::error(textData(AppString::websites_invalid_address)));
    }
}

} // namespace tanvex::app::ui::websites
