#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"
#include "common/features/account/AuthMethod.h"

#include <QString>

namespace tanvex::common::account {

// The state of one password restoration, shared by the restore screens.
class RestoreFlowManager {
public:
    virtual ~RestoreFlowManager() = default;

    [[nodiscard]] virtual QString currentLogin() const = 0;
    [[nodiscard]] virtual AuthMethod currentMethod() const = 0;
    // Keeps the login and the method, forgets any kept code and reset token.
    virtual void init(QString login, AuthMethod method) = 0;
    // Email: has the back end e-mail a code. Phone: has it send an SMS and keeps the code.
    virtual coroutines::Task<Result<void>> startFlow() = 0;
    // Email: verifies the code at the back end and keeps the reset token. Phone: compares it
    // with the kept code (CodeIsWrong otherwise), with no request.
    virtual coroutines::Task<Result<void>> validateCode(QString code) = 0;
    // Email: sends the kept reset token and the password (InvalidOrExpiredToken without a token,
    // with no request). Phone: sends the login and the password.
    virtual coroutines::Task<Result<void>> setNewPassword(QString password) = 0;
};

} // namespace tanvex::common::account
