/*
 * Runs one questionnaire level: actions become tasks in the view model's scope, and their effect
 * is a new state, a pop-up, a filed request or a change of the screen stack. Both ways of
 * continuing meet in handleContinueAction, which ends in submit for a tagged option and in
 * openNextLevel for an untagged one. A separate task, started by the constructor, follows the
 * locale and rebuilds the texts. Tasks can overlap while one is suspended, so they share
 * m_submitting: submit sets it, and a continue that finds it set stops.
 */
#include "app/ui/support/questionnaire/presentation/view_models/SupportQuestionnaireVMImpl.h"

#include "app/navigation/popup/AppPopUpArgs.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "common/core/coroutines/Delay.h"

#include <algorithm>
#include <stdexcept>

namespace tanvex::app::ui::support {

namespace {

using common::coroutines::Task;
using ScreenStack = common::navigation::StackNavigation<navigation::ScreenVMArgs>;
using Configs = ScreenStack::Configs;

const QString kChangeLanguageChild = QStringLiteral("change_language");

bool isQuestionnaire(const common::navigation::ConfigPtr<navigation::ScreenVMArgs>& config)
{
    // An empty pointer casts to null and so counts as some other screen.
    return dynamic_cast<const navigation::SupportQuestionnaireArgs*>(config.get()) != nullptr;
}

// Every questionnaire level at the top of the stack leaves; a stack of nothing but levels keeps
// its first entry.
Configs withoutQuestionnaire(const Configs& stack)
{
    Configs next = stack;
    // Stops at the first other screen: splash, level 1, level 2, level 3 becomes splash alone,
    // while a level lying below another screen stays.
    while (!next.empty() && isQuestionnaire(next.back())) {
        next.pop_back();
    }
    if (next.empty() && !stack.empty()) {
        next.push_back(stack.front());
    }
    return next;
}

common::presentation::Callback backCallback(const std::shared_ptr<navigation::TanvexNavigator>& navigator)
{
    // The callback is stored in the toolbar state, so it holds the navigator weakly and does not
    // keep it alive; once the navigator is gone, a press does nothing.
    return common::presentation::Callback([weak = std::weak_ptr<navigation::TanvexNavigator>(navigator)] {
        if (auto nav = weak.lock()) {
            nav->navigate(
                [](const Configs& stack) { return stack.size() > 1 ? Configs(stack.begin(), stack.end() - 1) : stack; },
                {});
        }
    });
}

} // namespace

// The base comes before the members, so its state lambda, which captures by reference, must run
// inside the base constructor, while args and navigator have not been moved from. For the same
// reason the language switcher reads m_args, declared and filled earlier, and not args.
SupportQuestionnaireVMImpl::SupportQuestionnaireVMImpl(
    std::shared_ptr<common::component::ComponentContext> componentContext,
    std::shared_ptr<const navigation::SupportQuestionnaireArgs> args,
    std::shared_ptr<navigation::TanvexNavigator> navigator,
    std::shared_ptr<common::support::SupportNavigator> supportNavigator,
    std::shared_ptr<common::utils::LoadingIndicationManager> loadingIndicationManager,
    std::shared_ptr<common::utils::LocaleManager> localeManager)
    : SupportQuestionnaireVM(std::move(componentContext),
                             [&] { return questionnaireLevel(args->request, args->locale, backCallback(navigator)); }),
      m_args(std::move(args)),
      m_navigator(std::move(navigator)),
      m_supportNavigator(std::move(supportNavigator)),
      m_loadingIndicationManager(std::move(loadingIndicationManager)),
      m_localeManager(std::move(localeManager)),
      m_changeLanguageVM(
          getChild<account::ChangeLanguageVM>(kChangeLanguageChild,
                                              std::make_shared<navigation::ChangeLanguageArgs>(m_args->langArgs)))
{
    // The language from the start: the current one at once, then every change.
    viewModelScope().launch([this, languages = m_localeManager->locale().asFlow()]() -> Task<void> {
        co_await languages.collect([this](QString locale) { showLevelIn(locale); });
    });
}

// Takes the texts from the request again, as it holds them in all its languages, and merges them
// into the state on screen. The options come fresh from the build, which is what drops the
// selection; depth and instruction are carried over.
void SupportQuestionnaireVMImpl::showLevelIn(const QString& locale)
{
    const SupportQuestionnaireState current = stateValue();
    const SupportQuestionnaireState level =
        questionnaireLevel(m_args->request, locale,
                           current.toolbar().leadingAction ? current.toolbar().leadingAction->action
                                                           : common::presentation::Callback());
    // Only the title is replaced in a copy of the current toolbar, so the back action and the back
    // title survive a change of language.
    common::presentation::ToolbarState toolbar = current.toolbar();
    toolbar.title = level.toolbar().title;
    setStateValue(SupportQuestionnaireState(std::move(toolbar), level.title(), current.depth(), current.instruction(),
                                            level.questions()));
}

void SupportQuestionnaireVMImpl::sendAction(SupportQuestionnaireAction action)
{
    // The action is moved into the closure because the task can still need it after this call has
    // returned.
    viewModelScope().launch([this, action = std::move(action)]() -> Task<void> { co_await carryOut(action); });
}

Task<void> SupportQuestionnaireVMImpl::carryOut(SupportQuestionnaireAction action)
{
    using A = SupportQuestionnaireAction;
    if (std::holds_alternative<A::Continue>(action.kind)) {
        co_await handleContinueAction(false);
    } else if (const auto* select = std::get_if<A::SelectOption>(&action.kind)) {
        const SupportQuestionnaireState current = stateValue();
        setStateValue(current.withQuestions(selecting(current.questions(), select->id)));
    } else if (std::holds_alternative<A::WarningPopUpCancel>(action.kind)) {
        m_navigator->dismissPopUpWithType<navigation::SupportQuestionnaireOtherOptionWarningArgs>();
    } else if (std::holds_alternative<A::WarningPopUpContinue>(action.kind)) {
        // The pop-up goes before the work starts, so it does not stay open over the loading
        // indicator or the next level.
        m_navigator->dismissPopUpWithType<navigation::SupportQuestionnaireOtherOptionWarningArgs>();
        co_await handleContinueAction(true);
    }
}

Task<void> SupportQuestionnaireVMImpl::handleContinueAction(bool skipOtherWarning)
{
    // Stands before the checks, so an open language list closes even when nothing is selected or a
    // request is being filed.
    m_changeLanguageVM->sendAction(account::ChangeLanguageAction::CloseLanguage{});
    const std::optional<SupportQuestionItem> selected = stateValue().selectedQuestion();
    if (!selected || *m_submitting) {
        co_return;
    }
    // The id is tested before the tag, so tagged and untagged other options both ask first. After
    // the answer the flag must be true, or this check would show the pop-up again.
    if (!skipOtherWarning && otherOptionIds().contains(selected->id)) {
        m_navigator->showPopUp(navigation::SupportQuestionnaireOtherOptionWarningArgs::instance());
        co_return;
    }
    // The tag alone decides: a tagged option is filed even if it has options of its own.
    if (selected->tag) {
        co_await submit(*selected);
    } else {
        co_await openNextLevel(*selected);
    }
}

Task<void> SupportQuestionnaireVMImpl::submit(SupportQuestionItem option)
{
    // The closing ends this level's view model while this task still runs: from the navigation
    // on, only what the task holds itself is used.
    const std::shared_ptr<bool> submitting = m_submitting;
    const std::shared_ptr<common::utils::LoadingIndicationManager> loading = m_loadingIndicationManager;
    *submitting = true;
    // Clears the flag on every way out, an exception included, so that a failed request can be
    // sent again. It owns a share of the flag because the view model may be gone by then.
    struct Done {
        std::shared_ptr<bool> flag;
        ~Done() { *flag = false; }
    } done{submitting};
    // Captures nothing and takes its objects as parameters, which the coroutine frame keeps; it
    // therefore depends neither on the view model nor on the closure.
    auto filing = [](std::shared_ptr<common::support::SupportNavigator> support,
                     std::shared_ptr<navigation::TanvexNavigator> navigator, SupportQuestionItem option) -> Task<void> {
        // Reading the tag is valid because handleContinueAction calls submit for tagged options
        // only. If this call throws, the wait and the closing are skipped and the levels stay.
        co_await support->createAndOpenNewTicket(QStringList{*option.tag}, option.text);
        co_await common::coroutines::delay(CloseDelayMs);
        navigator->navigate(withoutQuestionnaire, {});
    };
    // The indicator spans the request and the wait after it, until the levels are closed.
    co_await loading->withLoading(textData(AppString::support_questionnaire_loading),
                                  filing(m_supportNavigator, m_navigator, std::move(option)));
}

Task<void> SupportQuestionnaireVMImpl::openNextLevel(SupportQuestionItem option)
{
    // Asked anew, since the locale in m_args is the one this level was opened with and may have
    // changed since.
    const QString locale = co_await m_localeManager->currentLocale();
    const auto& options = m_args->request.options;
    // Finds the full node, with its own options, behind the chosen item. If several share the id,
    // the first is taken.
    const auto found = std::find_if(options.begin(), options.end(), [&](const auto& o) { return o.id == option.id; });
    if (found == options.end()) {
        throw std::runtime_error("Collection contains no element matching the predicate.");
    }
    // A copy, as the request in m_args is const. Its depth is overwritten with one more than this
    // level's, so a level of depth 1 opens one of depth 2.
    common::questionnaire::SupportQuestionRequest next = *found;
    next.depth = m_args->request.depth + 1;
    m_navigator->push(std::make_shared<const navigation::SupportQuestionnaireArgs>(locale, std::move(next), false));
}

} // namespace tanvex::app::ui::support
