#include "common/features/questionnaire/model/SupportQuestionRequest.h"

namespace tanvex::common::questionnaire {

std::int32_t SupportQuestionRequest::hashCode() const
{
    return text::recordHash(fields());
}

QString SupportQuestionRequest::toString() const
{
    return text::recordText(u"SupportQuestionRequest", fieldNames(), fields());
}

} // namespace tanvex::common::questionnaire
