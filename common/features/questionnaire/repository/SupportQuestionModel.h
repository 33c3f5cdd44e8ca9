#pragma once

#include "common/core/text/RecordForms.h"
#include "common/core/utils/TextVariantContainer.h"
#include "common/features/questionnaire/model/SupportQuestionRequest.h"
#include "common/features/questionnaire/repository/SupportQuestionDTO.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tanvex::common::questionnaire {

// One node of the support questionnaire as the repository hands it out.
struct SupportQuestionModel {
    QString id;
    utils::TextVariantContainer text;
    std::optional<utils::TextVariantContainer> description;
    std::optional<utils::TextVariantContainer> instruction;
    std::optional<QString> tag;
    std::vector<SupportQuestionModel> options;

    TANVEX_RECORD_FIELDS(id, text, description, instruction, tag, options)

    bool operator==(const SupportQuestionModel&) const = default;
    [[nodiscard]] std::int32_t hashCode() const;
    // "SupportQuestionModel(id=..., ...)".
    [[nodiscard]] QString toString() const;
};

// The same tree, children in order.
[[nodiscard]] SupportQuestionModel asModel(const SupportQuestionDTO& dto);
// The same tree with depth 1 on every node (the questionnaire screen numbers its levels).
[[nodiscard]] SupportQuestionRequest asRequest(const SupportQuestionModel& model);

} // namespace tanvex::common::questionnaire
