#pragma once

#include "common/core/app/App.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/result/Error.h"
#include "common/core/utils/ResourceFiles.h"
#include "common/core/utils/StartUpTask.h"
#include "common/features/questionnaire/repository/SupportQuestionnaireRepository.h"

#include <memory>
#include <variant>

namespace tanvex::common::questionnaire {

// Reads the questionnaire file once, at start-up, and hands out its tree. The file is the
// shared library's "support_questionnaire": a 31-byte header, then the root node as UTF-8 JSON.
// A file that cannot be read or parsed is reported as a non-fatal failure, and every
// questions() call then fails with that error instead of waiting for a tree that never comes.
class SupportQuestionnaireRepositoryImpl final : public SupportQuestionnaireRepository, public utils::StartUpTask {
public:
    // `filesRoot`: the folder of the packaged files (tests give another); the reading job runs
    // in `scope`.
    explicit SupportQuestionnaireRepositoryImpl(QString filesRoot = Res::kFilesRoot,
                                                coroutines::CoroutineScope scope = app::applicationScope());

    // Starts reading and returns at once.
    coroutines::Task<void> execute() override;
    coroutines::Task<SupportQuestionModel> questions() override;

private:
    using Outcome = std::variant<SupportQuestionModel, Error>;
    using OutcomePtr = std::shared_ptr<const Outcome>;

    static coroutines::Task<void> load(QString root, coroutines::MutableStateFlow<OutcomePtr> state);

    QString m_root;
    coroutines::CoroutineScope m_scope;
    // Null until the reading has ended.
    coroutines::MutableStateFlow<OutcomePtr> m_state{nullptr};
};

} // namespace tanvex::common::questionnaire
