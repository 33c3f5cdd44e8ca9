/*
 * Copies the questionnaire tree from its parsed form to the repository's model, and from there to
 * the request form, and gives the node records their hash and text. Both conversions recurse once
 * per level and append children in their order, so an index path into one tree reaches the same
 * node in the others.
 */
#include "common/features/questionnaire/repository/SupportQuestionModel.h"

namespace tanvex::common::questionnaire {

std::int32_t SupportQuestionDTO::hashCode() const
{
    return text::recordHash(fields());
}

QString SupportQuestionDTO::toString() const
{
    return text::recordText(u"SupportQuestionDTO", fieldNames(), fields());
}

std::int32_t SupportQuestionModel::hashCode() const
{
    return text::recordHash(fields());
}

QString SupportQuestionModel::toString() const
{
    return text::recordText(u"SupportQuestionModel", fieldNames(), fields());
}

SupportQuestionModel asModel(const SupportQuestionDTO& dto)
{
    // Values follow the members' declaration order; children start empty and are added below.
    SupportQuestionModel model{dto.id, dto.text, dto.description, dto.instruction, dto.tag, {}};
    model.options.reserve(dto.options.size());
    for (const SupportQuestionDTO& option : dto.options) {
        model.options.push_back(asModel(option));
    }
    return model;
}

SupportQuestionRequest asRequest(const SupportQuestionModel& model)
{
    // The 1 is the depth, passed at every level and not raised in the recursion.
    SupportQuestionRequest request{model.id, model.text, 1, model.description, model.instruction, model.tag, {}};
    request.options.reserve(model.options.size());
    for (const SupportQuestionModel& option : model.options) {
        request.options.push_back(asRequest(option));
    }
    return request;
}

} // namespace tanvex::common::questionnaire
