#include "common/features/account/RestoreFlowManagerImpl.h"

#include "common/features/account/ApiError.h"

namespace tanvex::common::account {

RestoreFlowManagerImpl::RestoreFlowManagerImpl(std::shared_ptr<AccountRepository> repository)
    : m_repository(std::move(repository))
{
}

void RestoreFlowManagerImpl::init(QString login, AuthMethod method)
{
    m_login = std::move(login);
    m_method = method;
    m_smsCode.reset();
    m_resetToken.reset();
}

coroutines::Task<Result<void>> RestoreFlowManagerImpl::startFlow()
{
    if (m_method == AuthMethod::Email) {
        co_return co_await m_repository->restoreEmail(m_login);
    }
    Result<QString> code = co_await m_repository->restorePhone(m_login);
    if (!code) {
        co_return failure(std::move(code.error()));
    }
    m_smsCode = std::move(*code);
    co_return Result<void>{};
}

coroutines::Task<Result<void>> RestoreFlowManagerImpl::validateCode(QString code)
{
    if (m_method == AuthMethod::Email) {
        Result<QString> token = co_await m_repository->restoreEmailVerifyCode(m_login, std::move(code));
        if (!token) {
            co_return failure(std::move(token.error()));
        }
        m_resetToken = std::move(*token);
        co_return Result<void>{};
    }
    if (m_smsCode && *m_smsCode == code) {
        // The code has done its job; it is not kept any longer than needed.
        m_smsCode.reset();
        co_return Result<void>{};
    }
    co_return failure(ApiError(errorCode(ApiErrorType::CodeIsWrong)).toError());
}

coroutines::Task<Result<void>> RestoreFlowManagerImpl::setNewPassword(QString password)
{
    if (m_method == AuthMethod::Email) {
        if (!m_resetToken) {
            co_return failure(ApiError(errorCode(ApiErrorType::InvalidOrExpiredToken)).toError());
        }
        co_return co_await m_repository->restoreEmailSetPassword(*m_resetToken, std::move(password));
    }
    co_return co_await m_repository->restorePhoneNewPassword(m_login, std::move(password));
}

} // namespace tanvex::common::account
