/*
 * Builds the texts and the state of a questionnaire level. A request tree is converted, node by
 * node, into items in one language; a list of such items goes into a state whose constructor works
 * out the selection and the button label. The methods that return a changed copy go through that
 * same constructor, so the derived values match the options of the copy.
 */
#include "app/ui/support/questionnaire/presentation/model/SupportQuestionnaireState.h"

#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"

#include <algorithm>

namespace tanvex::app::ui::support {

namespace {

// An absent container stays absent, but one that is present and holds no text gives an empty
// string. A description is therefore null in QML in the first case and "" in the second.
std::optional<QString> textIn(const std::optional<common::utils::TextVariantContainer>& container,
                              const QString& locale)
{
    if (!container) {
        return std::nullopt;
    }
    if (std::optional<QString> text = container->text(locale)) {
        return text;
    }
    // Nothing was found for the locale: the first entry is taken, whatever its language.
    if (!container->isEmpty()) {
        return container->begin()->value;
    }
    return QString();
}

} // namespace

SupportQuestionItem toSupportQuestionItem(const common::questionnaire::SupportQuestionRequest& request,
                                          const QString& locale)
{
    SupportQuestionItem item;
    item.id = request.id;
    // The item's text is not optional, so an absent one becomes empty.
    item.text = textIn(request.text, locale).value_or(QString());
    item.description = textIn(request.description, locale);
    item.instruction = textIn(request.instruction, locale);
    item.tag = request.tag;
    item.options.reserve(request.options.size());
    for (const auto& option : request.options) {
        // The recursion takes the same locale down to the leaves; a node without options ends it.
        item.options.push_back(toSupportQuestionItem(option, locale));
    }
    return item;
}

const QStringList& otherOptionIds()
{
    // Built on the first call; callers get a reference to this one list.
    static const QStringList ids{QStringLiteral("payment_other"), QStringLiteral("other_usage_issues"),
                                 QStringLiteral("other_connection_issues"), QStringLiteral("referral_other"),
                                 QStringLiteral("affiliate_other")};
    return ids;
}

SupportQuestionnaireState::SupportQuestionnaireState(common::presentation::ToolbarState toolbar,
                                                     common::text::TextData title, std::int32_t depth,
                                                     std::optional<common::text::TextData> instruction,
                                                     QList<SupportQuestionItem> questions)
    : m_toolbar(std::move(toolbar)),
      m_title(std::move(title)),
      m_depth(depth),
      m_instruction(std::move(instruction)),
      m_questions(std::move(questions))
{
    const auto selected =
        std::find_if(m_questions.begin(), m_questions.end(), [](const SupportQuestionItem& q) { return q.selected; });
    if (selected != m_questions.end()) {
        m_selected = *selected;
    }
    const bool allTagged = std::all_of(m_questions.begin(), m_questions.end(),
                                       [](const SupportQuestionItem& q) { return q.tag.has_value(); });
    // Of three options with one tagged, none chosen gives the continue label; choosing the tagged
    // one gives the finish label, choosing another keeps continue.
    const bool finish = allTagged || (m_selected && m_selected->tag.has_value());
    m_buttonText =
        textData(finish ? AppString::support_questionnaire_finish : AppString::support_questionnaire_continue);
}

SupportQuestionnaireState SupportQuestionnaireState::withQuestions(QList<SupportQuestionItem> questions) const
{
    return {m_toolbar, m_title, m_depth, m_instruction, std::move(questions)};
}

SupportQuestionnaireState SupportQuestionnaireState::withToolbar(common::presentation::ToolbarState toolbar) const
{
    return {std::move(toolbar), m_title, m_depth, m_instruction, m_questions};
}

SupportQuestionnaireState SupportQuestionnaireState::withTitle(common::text::TextData title) const
{
    return {m_toolbar, std::move(title), m_depth, m_instruction, m_questions};
}

QVariant SupportQuestionnaireState::instructionVariant() const
{
    // A null value lets QML test for a missing second line.
    return m_instruction ? QVariant::fromValue(*m_instruction) : QVariant::fromValue(nullptr);
}

QVariantList SupportQuestionnaireState::questionsVariant() const
{
    QVariantList values;
    values.reserve(m_questions.size());
    for (const SupportQuestionItem& q : m_questions) {
        values.append(QVariant::fromValue(q));
    }
    return values;
}

QString SupportQuestionnaireState::toString() const
{
    // One arg() call takes all five values, so a "%2" inside a title is not taken for a
    // placeholder.
    return QStringLiteral("SupportQuestionnaireState(toolbar=%1, title=%2, depth=%3, instruction=%4, questions=%5)")
        .arg(common::presentation::toString(m_toolbar), common::text::toString(m_title), QString::number(m_depth),
             m_instruction ? common::text::toString(*m_instruction) : QStringLiteral("null"),
             common::text::valueText(m_questions));
}

} // namespace tanvex::app::ui::support
