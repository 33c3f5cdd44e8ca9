/*
 * Reads the packaged questionnaire in a background job and publishes either the tree or an error
 * through a state flow. Until execute() has started that job, questions() calls wait; afterwards
 * they all draw on the one stored outcome.
 */
#include "common/features/questionnaire/repository/SupportQuestionnaireRepositoryImpl.h"

#include "common/core/coroutines/Background.h"
#include "common/core/utils/json/Json.h"

namespace tanvex::common::questionnaire {

SupportQuestionnaireRepositoryImpl::SupportQuestionnaireRepositoryImpl(QString filesRoot,
                                                                       coroutines::CoroutineScope scope)
    : m_root(std::move(filesRoot)), m_scope(std::move(scope))
{
}

coroutines::Task<void> SupportQuestionnaireRepositoryImpl::execute()
{
    // load() is static and takes what it needs by value, so the job uses no member of this object.
    m_scope.launch(load(m_root, m_state));
    co_return;
}

coroutines::Task<void> SupportQuestionnaireRepositoryImpl::load(QString root,
                                                                coroutines::MutableStateFlow<OutcomePtr> state)
{
    try {
        const QByteArray bytes = co_await Res::readAppFileBytes(AppFiles::support_questionnaire, root);
        // Parsing and conversion run off the calling thread; an exception thrown inside comes out
        // of the co_await into the handlers below.
        SupportQuestionModel model = co_await coroutines::onBackground([bytes]() {
            Result<SupportQuestionDTO> dto = json::fromJson<SupportQuestionDTO>(QString::fromUtf8(bytes));
            if (!dto) {
                throw ErrorException(dto.error());
            }
            return asModel(*dto);
        });
        state.setValue(std::make_shared<const Outcome>(std::move(model)));
    } catch (const coroutines::CancelledError&) {
        // Cancellation is not a read failure, so no outcome is published for it.
        throw;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        state.setValue(std::make_shared<const Outcome>(errorFromException(error)));
        // Waiting calls already have their error; rethrowing lets the scope see the failure too.
        throw;
    }
}

coroutines::Task<SupportQuestionModel> SupportQuestionnaireRepositoryImpl::questions()
{
    const OutcomePtr outcome = co_await m_state.waitUntil([](const OutcomePtr& o) { return o != nullptr; });
    if (const auto* error = std::get_if<Error>(outcome.get())) {
        throw ErrorException(*error);
    }
    // The outcome is shared and const, so each caller gets its own copy.
    co_return std::get<SupportQuestionModel>(*outcome);
}

} // namespace tanvex::common::questionnaire
