/*
 * Runs the share-instructions pop-up: it holds the link, the code and the copied flag, and answers
 * the copy, share and close actions. Copy and share each launch a coroutine that records the
 * click, builds the invitation guide from localized strings and hands it to the clipboard or the
 * system's sharing. Both can end in markCopied(), which updates the state, while close goes
 * straight to the navigator.
 */
#include "app/ui/share/instructions/ShareInstructionsVM.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/result/Error.h"
#include "common/core/utils/AppUtils.h"
#include "common/presentation/component/ComponentContext.h"
#include "common/presentation/platform/ExternalBrowser.h"
#include "common/presentation/snackbar/SnackBarManager.h"
#include "common/presentation/text/StringsManager.h"

namespace tanvex::app::ui::share {

namespace co = common::coroutines;
using co::Task;
using common::tracking::UserActionAnalytics;

// The lambda holds its own copy of the state, so it does not depend on the caller's reference
// staying valid.
ShareInstructionsVM::ShareInstructionsVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                                         const ShareInstructionsState& initialState)
    : StateVM(std::move(componentContext), [initialState] { return initialState; })
{
}

ShareInstructionsVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext)
    : Preview(sampleState(), std::move(componentContext))
{
}

// A null context is replaced by a stub, so a preview can be made without a lifecycle of its own.
ShareInstructionsVM::Preview::Preview(ShareInstructionsState state,
                                      std::shared_ptr<common::component::ComponentContext> componentContext)
    : ShareInstructionsVM(componentContext ? std::move(componentContext) : common::component::contextStub(), state)
{
}

ShareInstructionsState ShareInstructionsVM::Preview::sampleState()
{
    return ShareInstructionsState{QStringLiteral("https://tanvex.example/invite"), QStringLiteral("123456"), false};
}

// `args` must not be null: its link and code are read at once to form the first state, and the
// args are not kept.
ShareInstructionsVMImpl::ShareInstructionsVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                                                 std::shared_ptr<const navigation::ShareInstructionsArgs> args,
                                                 std::shared_ptr<common::presentation::ExternalBrowser> externalBrowser,
                                                 std::shared_ptr<navigation::TanvexNavigator> navigator,
                                                 std::shared_ptr<const UserActionAnalytics> analytics,
                                                 std::shared_ptr<common::utils::AppUtils> appUtils,
                                                 std::shared_ptr<common::presentation::StringsManager> stringsManager,
                                                 std::shared_ptr<common::presentation::SnackBarManager> snackBars)
    : ShareInstructionsVM(std::move(componentContext), ShareInstructionsState{args->link, args->code, false}),
      m_externalBrowser(std::move(externalBrowser)),
      m_navigator(std::move(navigator)),
      m_appUtils(std::move(appUtils)),
      m_stringsManager(std::move(stringsManager)),
      m_snackBars(std::move(snackBars)),
      m_analytics(analytics, UserActionAnalytics::Group::Share)
{
    // Recorded on construction, so each view model made counts as one opening.
    m_analytics.action(QStringLiteral("share_popup_open"));
}

void ShareInstructionsVMImpl::sendAction(ShareInstructionsAction action)
{
    if (!std::holds_alternative<ShareInstructionsAction::CopyInvitationText>(action.value) &&
        !std::holds_alternative<ShareInstructionsAction::ShareInvitation>(action.value)) {
        // Closing ends this view model: nothing of it is used after.
        const std::shared_ptr<navigation::TanvexNavigator> navigator = m_navigator;
        navigator->dismissPopUp();
        return;
    }
    // The action is captured by value since the coroutine can outlive this call; running in the
    // view model's scope ties the work to its life.
    viewModelScope().launch([this, action]() -> Task<void> {
        if (std::holds_alternative<ShareInstructionsAction::CopyInvitationText>(action.value)) {
            co_await handleCopiedInvitationText();
        } else {
            co_await handleShareClick();
        }
    });
}

// Builds the plain-text guide: intro, step 1 with the link on the line below, step 2 holding the
// code, and step 3, with an empty line between the parts.
Task<QString> ShareInstructionsVMImpl::sharingInstructionText()
{
    const QString resolver = xplResolverId();
    // Refers to `resolver` and this object, which works because every call is awaited here before
    // the function returns. A string that cannot be had throws, so the callers stop before
    // anything is shared, copied or marked.
    const auto text = [this, &resolver](AppString entry, QVariantList args = {}) -> Task<QString> {
        co_return common::valueOrThrow(co_await m_stringsManager->getString(QString(key(entry)), resolver, args));
    };
    const QString intro = co_await text(AppString::share_instructions_intro);
    const QString step1 = co_await text(AppString::share_instructions_step_1_with_link);
    const QString step2 = co_await text(AppString::share_instructions_step_2, {stateValue().code});
    const QString step3 = co_await text(AppString::share_instructions_step_3);
    co_return intro + QStringLiteral("\n\n") + step1 + u'\n' + stateValue().link + QStringLiteral("\n\n") + step2 +
        QStringLiteral("\n\n") + step3;
}

Task<void> ShareInstructionsVMImpl::handleShareClick()
{
    // Recorded before the texts are fetched, so the click counts even if building the guide fails.
    m_analytics.action(QStringLiteral("share_with_one_click"));
    const QString text = co_await sharingInstructionText();
    // When sharing opens, nothing more happens here: the clipboard and the copied flag stay as
    // they were.
    if (!m_externalBrowser->openSharing(text)) {
        // No sharing picker on this desktop: the guide goes to the clipboard, the copy button
        // says so, and the user is told why nothing opened.
        m_appUtils->copyText(text);
        markCopied();
        m_snackBars->showMessage(
            common::presentation::SnackBarInfo::error(textData(AppString::share_no_picker_guide_copied)));
    }
}

// The text is copied before the flag is set, so the button does not report a copy while the guide
// is still being built.
Task<void> ShareInstructionsVMImpl::handleCopiedInvitationText()
{
    m_analytics.action(QStringLiteral("copy_text_click"));
    const QString text = co_await sharingInstructionText();
    m_appUtils->copyText(text);
    markCopied();
}

// Launches the change and returns without waiting for it. Calling it again is harmless, as the
// flag is only ever set to true.
void ShareInstructionsVMImpl::markCopied()
{
    viewModelScope().launch([this]() -> Task<void> {
        // Starts from the state current when the coroutine runs and changes one field, so the link
        // and the code are carried over.
        ShareInstructionsState copied = stateValue();
        copied.copied = true;
        setStateValue(std::move(copied));
        co_return;
    });
}

} // namespace tanvex::app::ui::share
