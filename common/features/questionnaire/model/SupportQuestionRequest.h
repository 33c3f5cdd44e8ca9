#pragma once

#include "common/core/text/RecordForms.h"
#include "common/core/utils/TextVariantContainer.h"
#include "common/core/utils/json/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tanvex::common::questionnaire {

// One node of the support questionnaire as the questionnaire screen walks it: a question or an
// option, the texts per language, the desk tag that choosing it adds, and its child nodes.
// `depth` is the level at which the node is shown (1 for the top level).
struct SupportQuestionRequest {
    QString id;
    utils::TextVariantContainer text;
    std::int32_t depth = 1;
    std::optional<utils::TextVariantContainer> description;
    std::optional<utils::TextVariantContainer> instruction;
    std::optional<QString> tag;
    std::vector<SupportQuestionRequest> options;

    TANVEX_RECORD_FIELDS(id, text, depth, description, instruction, tag, options)

    bool operator==(const SupportQuestionRequest&) const = default;
    [[nodiscard]] std::int32_t hashCode() const;
    // "SupportQuestionRequest(id=..., text=..., depth=..., description=..., instruction=...,
    // tag=..., options=[...])".
    [[nodiscard]] QString toString() const;
};

TANVEX_JSON_SERIAL_RECORD(
    SupportQuestionRequest,
    "com.ondrava.common.multiplatform.features.questionnaire.presentation.model.SupportQuestionRequest",
    TANVEX_JSON_REQUIRED(id, "id"), TANVEX_JSON_REQUIRED(text, "text"), TANVEX_JSON_DEFAULT(depth, "depth"),
    TANVEX_JSON_DEFAULT(description, "description"), TANVEX_JSON_DEFAULT(instruction, "instruction"),
    TANVEX_JSON_DEFAULT(tag, "tag"), TANVEX_JSON_DEFAULT(options, "options"))

} // namespace tanvex::common::questionnaire
