#pragma once

#include "common/features/account/AccountRepository.h"
#include "common/features/account/RestoreFlowManager.h"

#include <memory>
#include <optional>

namespace tanvex::common::account {

// One restore at a time, shared by the restore screens. The SMS code stays in memory only, is
// never logged or shown, and is forgotten as soon as it has matched or a new restore starts.
class RestoreFlowManagerImpl final : public RestoreFlowManager {
public:
    explicit RestoreFlowManagerImpl(std::shared_ptr<AccountRepository> repository);

    [[nodiscard]] QString currentLogin() const override { return m_login; }
    [[nodiscard]] AuthMethod currentMethod() const override { return m_method; }
    void init(QString login, AuthMethod method) override;
    coroutines::Task<Result<void>> startFlow() override;
    coroutines::Task<Result<void>> validateCode(QString code) override;
    coroutines::Task<Result<void>> setNewPassword(QString password) override;

private:
    std::shared_ptr<AccountRepository> m_repository;
    QString m_login;
    AuthMethod m_method = AuthMethod::Phone;
    std::optional<QString> m_smsCode;
    std::optional<QString> m_resetToken;
};

} // namespace tanvex::common::account
