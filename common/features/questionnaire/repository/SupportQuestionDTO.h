#pragma once

#include "common/core/text/RecordForms.h"
#include "common/core/utils/TextVariantContainer.h"
#include "common/core/utils/json/Json.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tanvex::common::questionnaire {

// One node of the support questionnaire file: the question or option texts per language, an
// optional explanation and instruction, the desk tag that choosing it adds, and its children.
struct SupportQuestionDTO {
    QString id;
    utils::TextVariantContainer text;
    std::optional<utils::TextVariantContainer> description;
    std::optional<utils::TextVariantContainer> instruction;
    std::optional<QString> tag;
    std::vector<SupportQuestionDTO> options;

    TANVEX_RECORD_FIELDS(id, text, description, instruction, tag, options)

    bool operator==(const SupportQuestionDTO&) const = default;
    [[nodiscard]] std::int32_t hashCode() const;
    // "SupportQuestionDTO(id=..., text=..., description=..., instruction=..., tag=..., options=[...])".
    [[nodiscard]] QString toString() const;
};

inline constexpr const char* kSupportQuestionDTOSerialName =
    "com.ondrava.common.multiplatform.features.questionnaire.data.model.SupportQuestionDTO";

// "id" and "text" are required; the others may be absent or null. Keys the record does not know
// are skipped, as everywhere in the app's JSON.
TANVEX_JSON_RECORD(SupportQuestionDTO, TANVEX_JSON_REQUIRED(id, "id"), TANVEX_JSON_REQUIRED(text, "text"),
                   TANVEX_JSON_DEFAULT(description, "description"), TANVEX_JSON_DEFAULT(instruction, "instruction"),
                   TANVEX_JSON_DEFAULT(tag, "tag"), TANVEX_JSON_DEFAULT(options, "options"))

} // namespace tanvex::common::questionnaire
