#pragma once

#include "common/core/coroutines/Task.h"
#include "common/features/questionnaire/repository/SupportQuestionModel.h"

namespace tanvex::common::questionnaire {

// The support questionnaire that ships with the app.
class SupportQuestionnaireRepository {
public:
    virtual ~SupportQuestionnaireRepository() = default;
    // The root of the questionnaire; waits until it has been read. Fails (ErrorException) when
    // the questionnaire could not be read.
    virtual coroutines::Task<SupportQuestionModel> questions() = 0;
};

} // namespace tanvex::common::questionnaire
