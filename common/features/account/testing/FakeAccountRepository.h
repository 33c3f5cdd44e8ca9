#pragma once

#include "common/core/cache/settings/PropertyUtils.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/features/account/AccountRepository.h"

#include <QStringList>

#include <functional>

namespace tanvex::common::account::testing {

// An account repository for tests. The account is a state the test sets (`current`) and the
// tier follows it. The restore operations answer (each call counted) and getUserByToken records
// its tokens, awaiting `block` when set; refreshAccount is counted in `refreshes` and awaits
// `refreshBlock` when set; every operation but the restore ones fails as unsupported.
class FakeAccountRepository final : public AccountRepository {
public:
    using Done = coroutines::Task<Result<void>>;

    coroutines::MutableStateFlow<AccountModelPtr> current{nullptr};
    int requests = 0;
    Result<QString> smsCode = QStringLiteral("AbC1");
    Result<QString> resetToken = QStringLiteral("reset");
    QString setPasswordToken;
    QStringList tokens;
    std::function<coroutines::Task<void>()> block;
    int refreshes = 0;
    std::function<coroutines::Task<void>()> refreshBlock;
    bool hadOne = false;

    [[nodiscard]] settings::ReadSettingsPropertyPtr<AccessTier> accessTier() const override
    {
        auto state = current;
        return settings::rSettingsEntry<AccessTier>(
            [state]() { return coroutines::map(state.asStateFlow().asFlow(), &account::tier); },
            [state]() -> coroutines::Task<AccessTier> { co_return account::tier(state.value()); });
    }
    [[nodiscard]] settings::ReadSettingsPropertyPtr<AccountModelPtr> account() const override
    {
        auto state = current;
        return settings::rSettingsEntry<AccountModelPtr>([state]() { return state.asStateFlow().asFlow(); },
                                                         [state]() -> coroutines::Task<AccountModelPtr> {
                                                             co_return state.value();
                                                         });
    }
    [[nodiscard]] coroutines::SharedFlow<text::TextData> remoteLogouts() const override
    {
        return logouts.asSharedFlow();
    }
    coroutines::Task<void> awaitUserFetching() override { co_return; }
    Done changeAccountData(QString, QString) override { return unsupported(); }
    Done changeEmail(QString) override { return unsupported(); }
    Done changePassword(QString, QString) override { return unsupported(); }
    Done changePhone(QString) override { return unsupported(); }
    Done getAutoRegUser() override { return unsupported(); }
    Done getUserByDeviceId() override { return unsupported(); }
    Done getUserByToken(QString token, bool) override
    {
        tokens.append(token);
        if (block) {
            co_await block();
        }
        co_return failure(ErrorKind::Unsupported, QStringLiteral("not used here"));
    }
    coroutines::Task<bool> hadAccount() override { co_return hadOne; }
    Done logout() override { return unsupported(); }
    Done logoutDevice(QString) override { return unsupported(); }
    Done logoutDeviceWithToken(QString, QString) override { return unsupported(); }
    Done refreshAccount() override
    {
        ++refreshes;
        if (refreshBlock) {
            co_await refreshBlock();
        }
        co_return failure(ErrorKind::Unsupported, QStringLiteral("not used here"));
    }
    Done regenerateInviteCode() override { return unsupported(); }
    Done registerPromoCode(QString) override { return unsupported(); }
    Done signIn(QString, QString, AuthMethod) override { return unsupported(); }

    Done restoreEmail(QString) override
    {
        ++requests;
        co_return Result<void>{};
    }
    Done restoreEmailSetPassword(QString token, QString) override
    {
        ++requests;
        setPasswordToken = token;
        co_return Result<void>{};
    }
    coroutines::Task<Result<QString>> restoreEmailVerifyCode(QString, QString) override
    {
        ++requests;
        co_return resetToken;
    }
    coroutines::Task<Result<QString>> restorePhone(QString) override
    {
        ++requests;
        co_return smsCode;
    }
    Done restorePhoneNewPassword(QString, QString) override
    {
        ++requests;
        co_return Result<void>{};
    }

    coroutines::MutableSharedFlow<text::TextData> logouts;

private:
    static Done unsupported() { co_return failure(ErrorKind::Unsupported, QStringLiteral("not used here")); }
};

} // namespace tanvex::common::account::testing
