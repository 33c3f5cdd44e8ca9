#pragma once

#include "app/ui/support/questionnaire/presentation/model/SupportQuestionItem.h"
#include "common/core/text/RecordForms.h"
#include "common/core/text/TextData.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

namespace tanvex::app::ui::support {

// What one questionnaire level shows: the toolbar (the node's text), the question title, the
// level number, an optional second line and the options. The selected option, whether the
// button is enabled and its label follow from the options when the state is made and take no
// part in equality. In QML: `state.toolbar`, `state.title`, `state.depth`, `state.instruction`
// (a TextData value or null), `state.questions`, `state.isButtonEnabled`, `state.buttonText`.
class SupportQuestionnaireState {
    Q_GADGET
    QML_VALUE_TYPE(supportQuestionnaireState)
    Q_PROPERTY(tanvex::common::presentation::ToolbarState toolbar READ toolbar CONSTANT)
    Q_PROPERTY(QVariant title READ titleVariant CONSTANT)
    Q_PROPERTY(int depth READ depth CONSTANT)
    Q_PROPERTY(QVariant instruction READ instructionVariant CONSTANT)
    Q_PROPERTY(QVariantList questions READ questionsVariant CONSTANT)
    Q_PROPERTY(bool isButtonEnabled READ isButtonEnabled CONSTANT)
    Q_PROPERTY(QVariant buttonText READ buttonTextVariant CONSTANT)

public:
    SupportQuestionnaireState() : SupportQuestionnaireState({}, {}, 1, std::nullopt, {}) {}
    SupportQuestionnaireState(common::presentation::ToolbarState toolbar, common::text::TextData title,
                              std::int32_t depth, std::optional<common::text::TextData> instruction,
                              QList<SupportQuestionItem> questions);

    [[nodiscard]] const common::presentation::ToolbarState& toolbar() const { return m_toolbar; }
    [[nodiscard]] const common::text::TextData& title() const { return m_title; }
    [[nodiscard]] std::int32_t depth() const { return m_depth; }
    [[nodiscard]] const std::optional<common::text::TextData>& instruction() const { return m_instruction; }
    [[nodiscard]] const QList<SupportQuestionItem>& questions() const { return m_questions; }

    // The first selected option, if any.
    [[nodiscard]] const std::optional<SupportQuestionItem>& selectedQuestion() const { return m_selected; }
    [[nodiscard]] bool isButtonEnabled() const { return m_selected.has_value(); }
    // "support_questionnaire_finish" when every option has a tag (no options too) or the
    // selected one has, else "support_questionnaire_continue".
    [[nodiscard]] const common::text::TextData& buttonText() const { return m_buttonText; }

    // Copies with one field changed.
    [[nodiscard]] SupportQuestionnaireState withQuestions(QList<SupportQuestionItem> questions) const;
    [[nodiscard]] SupportQuestionnaireState withToolbar(common::presentation::ToolbarState toolbar) const;
    [[nodiscard]] SupportQuestionnaireState withTitle(common::text::TextData title) const;

    [[nodiscard]] QVariant titleVariant() const { return QVariant::fromValue(m_title); }
    [[nodiscard]] QVariant instructionVariant() const;
    [[nodiscard]] QVariantList questionsVariant() const;
    [[nodiscard]] QVariant buttonTextVariant() const { return QVariant::fromValue(m_buttonText); }

    friend bool operator==(const SupportQuestionnaireState& a, const SupportQuestionnaireState& b)
    {
        return a.m_toolbar == b.m_toolbar && a.m_title == b.m_title && a.m_depth == b.m_depth &&
               a.m_instruction == b.m_instruction && a.m_questions == b.m_questions;
    }
    // "SupportQuestionnaireState(toolbar=..., title=..., depth=..., instruction=..., questions=[...])".
    [[nodiscard]] QString toString() const;

private:
    common::presentation::ToolbarState m_toolbar;
    common::text::TextData m_title;
    std::int32_t m_depth = 1;
    std::optional<common::text::TextData> m_instruction;
    QList<SupportQuestionItem> m_questions;
    std::optional<SupportQuestionItem> m_selected;
    common::text::TextData m_buttonText;
};

} // namespace tanvex::app::ui::support
