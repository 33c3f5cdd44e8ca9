/*
 * Lets tests of the password restore run without an account service: the restore calls succeed or
 * return a preset value, while sign-in, change and sign-out calls fail as unsupported. The account
 * is a plain field, `current`, looked up when it is asked for, so code that is already watching it
 * is not told of a change. getUserByToken writes down its token and can be held on `block` before
 * it fails.
 */
#pragma once

#include "common/features/account/AccountRepository.h"

#include <QStringList>

#include <functional>

namespace tanvex::common::account::testing_fakes {

using coroutines::Task;

// Defined in a header that several test files may include, hence inline. It gives the bare error;
// each method wraps it with failure().
inline Error unsupported()
{
    return Error(ErrorKind::Unsupported, QStringLiteral("not used here"));
}

// Only the restore operations answer (each call counted) and getUserByToken records its token.
class FakeAccountRepository final : public AccountRepository {
public:
    // Counts the restore calls together, whichever of them ran.
    int requests = 0;
    // A test may put a failure here or in `resetToken` to have that step refused.
    Result<QString> smsCode = QStringLiteral("AbC1");
    Result<QString> resetToken = QStringLiteral("reset");
    QString setPasswordToken;

    // There is no tier property at all, so this repository suits only code that does not read the
    // tier.
    settings::ReadSettingsPropertyPtr<AccessTier> accessTier() const override { return nullptr; }
    // The account `current` holds.
    struct CurrentAccount final : settings::ReadSettingsProperty<AccountModelPtr> {
        // A raw pointer: the repository has to outlive the properties it hands out.
        const FakeAccountRepository* owner;
        explicit CurrentAccount(const FakeAccountRepository* o) : owner(o) {}
        coroutines::Flow<AccountModelPtr> flow() const override
        {
            // A flow of one value, the account at the time flow() was called.
            return coroutines::flowOf<AccountModelPtr>({owner->current});
        }
        // The read runs in a static coroutine that is given the repository's pointer, so it does
        // not depend on this property object still being there when it resumes.
        Task<AccountModelPtr> get() const override { return read(owner); }
        static Task<AccountModelPtr> read(const FakeAccountRepository* o) { co_return o->current; }
    };
    // Null until a test sets it, which stands for no account.
    AccountModelPtr current;
    settings::ReadSettingsPropertyPtr<AccountModelPtr> account() const override
    {
        return std::make_shared<CurrentAccount>(this);
    }
    coroutines::SharedFlow<text::TextData> remoteLogouts() const override
    {
        // A new flow on each call, with nobody to send into it, so a subscriber hears of no remote
        // sign-out.
        return coroutines::MutableSharedFlow<text::TextData>();
    }
    Task<void> awaitUserFetching() override { co_return; }
    Task<Result<void>> changeAccountData(QString, QString) override { co_return failure(unsupported()); }
    Task<Result<void>> changeEmail(QString) override { co_return failure(unsupported()); }
    Task<Result<void>> changePassword(QString, QString) override { co_return failure(unsupported()); }
    Task<Result<void>> changePhone(QString) override { co_return failure(unsupported()); }
    Task<Result<void>> getAutoRegUser() override { co_return failure(unsupported()); }
    Task<Result<void>> getUserByDeviceId() override { co_return failure(unsupported()); }
    // The tokens getUserByToken was called with; `block` (when set) is awaited inside the call.
    QStringList tokens;
    std::function<Task<void>()> block;
    Task<Result<void>> getUserByToken(QString token, bool) override
    {
        tokens.append(token);
        if (block) {
            co_await block();
        }
        co_return failure(unsupported());
    }
    Task<bool> hadAccount() override { co_return false; }
    Task<Result<void>> logout() override { co_return failure(unsupported()); }
    Task<Result<void>> logoutDevice(QString) override { co_return failure(unsupported()); }
    Task<Result<void>> logoutDeviceWithToken(QString, QString) override { co_return failure(unsupported()); }
    Task<Result<void>> refreshAccount() override { co_return failure(unsupported()); }
    Task<Result<void>> regenerateInviteCode() override { co_return failure(unsupported()); }
    Task<Result<void>> registerPromoCode(QString) override { co_return failure(unsupported()); }
    Task<Result<void>> signIn(QString, QString, AuthMethod) override { co_return failure(unsupported()); }

    Task<Result<void>> restoreEmail(QString) override
    {
        ++requests;
        co_return Result<void>{};
    }
    Task<Result<void>> restoreEmailSetPassword(QString token, QString) override
    {
        ++requests;
        // Kept so that a test can check that the token from restoreEmailVerifyCode was passed on
        // to this call.
        setPasswordToken = token;
        co_return Result<void>{};
    }
    Task<Result<QString>> restoreEmailVerifyCode(QString, QString) override
    {
        ++requests;
        co_return resetToken;
    }
    Task<Result<QString>> restorePhone(QString) override
    {
        ++requests;
        co_return smsCode;
    }
    Task<Result<void>> restorePhoneNewPassword(QString, QString) override
    {
        ++requests;
        co_return Result<void>{};
    }
};

} // namespace tanvex::common::account::testing_fakes
