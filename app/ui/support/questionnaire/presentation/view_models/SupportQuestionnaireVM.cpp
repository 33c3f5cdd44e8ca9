/*
 * Turns one support request node and a locale into the state of a questionnaire level, and gives
 * previews a view model that shows such a state without acting on it. Building and selecting are
 * separate steps: a level is built with nothing selected and an option is marked by id afterwards,
 * so building the level again drops the choice. The preview chains both steps in its initial
 * state.
 */
#include "app/ui/support/questionnaire/presentation/view_models/SupportQuestionnaireVM.h"

#include "app/navigation/Push.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"

namespace tanvex::app::ui::support {

SupportQuestionnaireState questionnaireLevel(const common::questionnaire::SupportQuestionRequest& request,
                                             const QString& locale, common::presentation::Callback back)
{
    const SupportQuestionItem node = toSupportQuestionItem(request, locale);
    // A node without an instruction still gets a title value, so readers of the state need no
    // check for a missing one.
    const common::text::TextData title =
        node.instruction ? common::text::textString(*node.instruction) : common::text::textResource(QString());
    return SupportQuestionnaireState(common::presentation::ToolbarState(common::text::textString(node.text),
                                                                        navigation::backToolbarAction(std::move(back)),
                                                                        std::nullopt, textData(AppString::action_back)),
                                     title, request.depth, std::nullopt,
                                     QList<SupportQuestionItem>(node.options.begin(), node.options.end()));
}

QList<SupportQuestionItem> selecting(QList<SupportQuestionItem> questions, const QString& id)
{
    for (SupportQuestionItem& q : questions) {
        // The flag is assigned for every option, not just set on a match, so the former choice is
        // cleared in the same pass: with "b" selected, the id "a" turns "a" on and "b" off. An
        // unknown id clears all of them.
        q.selected = q.id == id;
    }
    return questions;
}

SupportQuestionnaireVM::SupportQuestionnaireVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                                               const std::function<SupportQuestionnaireState()>& initialState)
    : StateVM(std::move(componentContext), initialState)
{
}

// The context is copied into the base, not moved, because the initialiser of m_language reads it
// again. A null context is replaced by a stub in both places.
SupportQuestionnaireVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext,
                                         const common::questionnaire::SupportQuestionRequest& request,
                                         const QString& locale, bool showLanguageOption, const QString& selectedId)
    : SupportQuestionnaireVM(componentContext ? componentContext : common::component::contextStub(),
                             [&] {
                                 const SupportQuestionnaireState level =
                                     questionnaireLevel(request, locale, common::presentation::Callback([] {}));
                                 return level.withQuestions(selecting(level.questions(), selectedId));
                             }),
      m_language(common::presentation::makeViewModel<account::ChangeLanguageVM::Preview>(
          componentContext ? common::component::childContext(*componentContext, QStringLiteral("change_language"))
                           : common::component::contextStub(),
          locale))
{
    if (!showLanguageOption) {
        // The switcher without its button, as on the deeper levels.
        m_language->setStateValue(account::ChangeLanguageState(false, false, account::countriesFor(locale)));
    }
}

} // namespace tanvex::app::ui::support
