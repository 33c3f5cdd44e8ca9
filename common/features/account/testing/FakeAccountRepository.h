/*
 * Plays the account repository from memory: the account and its tier are both read from one state,
 * `current`, so a test that sets it changes what either property reports. A scripted call goes
 * through `answer`, which writes its line to `calls` first, then waits on `gate`, and reads its
 * result only after the wait. A test can therefore wait for the line, change the script and then
 * let the call go on. signUp takes the longer path through registerUser, which uses `answer` for
 * its second request and stores an account as its last step. The results start as a failure, so a
 * test scripts the ones it needs.
 */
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
// `refreshBlock` when set. The sign-in flow's calls (signIn, changeAccountData,
// getAutoRegUser, the three changes, logoutDeviceWithToken) and the restore calls are written to
// `calls`; the former answer their scripted result (unsupported until set), after `gate` when one
// is set, and a successful getAutoRegUser stores `autoRegAccount` when given. signUp goes the
// real one's way and writes its two requests as "getAutoRegUser()" and "changeAccountData(…)":
// the registration's account is `autoRegAccount` (or, without one, the stored account, which the
// service gives again); a sample-mail one takes the login (`changeAccountDataResult`) and only
// then is stored, an ordinary one fails with IdfaExists, none as the service's device sign-out.
// Every other operation fails as unsupported.
class FakeAccountRepository final : public AccountRepository {
public:
    using Done = coroutines::Task<Result<void>>;

    // One line per call of the sign-in flow: "signIn(8613812345678, secret12, Phone)".
    QStringList calls;
    Result<void> signInResult = unsupportedResult();
    Result<void> changeAccountDataResult = unsupportedResult();
    Result<void> autoRegResult = unsupportedResult();
    // Null gives no account: getAutoRegUser then leaves `current` as it is even when its result is
    // a success, and registerUser falls back to the account already stored.
    AccountModelPtr autoRegAccount;
    Result<void> changeResult = unsupportedResult(); // changeEmail, changePhone, changePassword
    Result<void> logoutDeviceResult = unsupportedResult();
    // Called again for each wait. A signUp that reaches its second request therefore waits twice,
    // once after each line it writes. The restore calls, getUserByToken and refreshAccount do not
    // wait on it.
    std::function<coroutines::Task<void>()> gate;

    // Null stands for a device with no account, for which the tier is AccessTier::None.
    coroutines::MutableStateFlow<AccountModelPtr> current{nullptr};
    // Goes up in the five restore calls and nowhere else, so a test can see that a flow turned an
    // input down before asking the repository.
    int requests = 0;
    Result<QString> smsCode = QStringLiteral("AbC1");
    // restoreEmailVerifyCode returns this whatever code it is given; a test that wants the code
    // refused puts a failure here.
    Result<QString> resetToken = QStringLiteral("reset");
    // The token of the last restoreEmailSetPassword call, to compare with the one
    // restoreEmailVerifyCode gave out.
    QString setPasswordToken;
    QStringList tokens;
    // Awaited after the token is recorded, so a test sees the call in `tokens` while it is still
    // held. Once released, the call fails all the same.
    std::function<coroutines::Task<void>()> block;
    int refreshes = 0;
    std::function<coroutines::Task<void>()> refreshBlock;
    // What hadAccount() answers. It is not tied to `current`: a test that sets an account there
    // has to set this too.
    bool hadOne = false;

    [[nodiscard]] settings::ReadSettingsPropertyPtr<AccessTier> accessTier() const override
    {
        // The lambdas capture a copy of the state holder and not `this`, so the property does not
        // point back at the repository. That depends on copies sharing one state: a later
        // `current.setValue` has to reach the flow made here.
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
    // Returns at once, even while a getUserByToken or refreshAccount call is being held.
    coroutines::Task<void> awaitUserFetching() override { co_return; }
    Done changeAccountData(QString login, QString password) override
    {
        // The two-argument form of arg fills both places in one pass, so a login that itself
        // contains "%2" is written as it is and does not swallow the password.
        return answer(QStringLiteral("changeAccountData(%1, %2)").arg(login, password),
                      &FakeAccountRepository::changeAccountDataResult);
    }
    Done changeEmail(QString email) override
    {
        return answer(QStringLiteral("changeEmail(%1)").arg(email), &FakeAccountRepository::changeResult);
    }
    Done changePassword(QString current, QString next) override
    {
        return answer(QStringLiteral("changePassword(%1, %2)").arg(current, next),
                      &FakeAccountRepository::changeResult);
    }
    Done changePhone(QString phone) override
    {
        return answer(QStringLiteral("changePhone(%1)").arg(phone), &FakeAccountRepository::changeResult);
    }
    // Unlike signUp, this stores whatever account the test scripted, an ordinary one included.
    Done getAutoRegUser() override { return autoReg(this); }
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
    Done logoutDeviceWithToken(QString id, QString token) override
    {
        return answer(QStringLiteral("logoutDeviceWithToken(%1, %2)").arg(id, token),
                      &FakeAccountRepository::logoutDeviceResult);
    }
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
    // The method type is not looked at, so a test cannot check it through `calls`; only the flag
    // changes the path taken.
    Done signUp(QString login, QString password, AuthMethod, bool checkExistingAccount) override
    {
        return registerUser(this, std::move(login), std::move(password), checkExistingAccount);
    }
    Done signIn(QString login, QString password, AuthMethod type) override
    {
        return answer(QStringLiteral("signIn(%1, %2, %3)").arg(login, password, account::toString(type)),
                      &FakeAccountRepository::signInResult);
    }

    Done restoreEmail(QString email) override
    {
        ++requests;
        calls.append(QStringLiteral("restoreEmail(%1)").arg(email));
        co_return Result<void>{};
    }
    Done restoreEmailSetPassword(QString token, QString password) override
    {
        ++requests;
        calls.append(QStringLiteral("restoreEmailSetPassword(%1, %2)").arg(token, password));
        setPasswordToken = token;
        co_return Result<void>{};
    }
    coroutines::Task<Result<QString>> restoreEmailVerifyCode(QString email, QString code) override
    {
        ++requests;
        calls.append(QStringLiteral("restoreEmailVerifyCode(%1, %2)").arg(email, code));
        co_return resetToken;
    }
    coroutines::Task<Result<QString>> restorePhone(QString phone) override
    {
        ++requests;
        calls.append(QStringLiteral("restorePhone(%1)").arg(phone));
        co_return smsCode;
    }
    Done restorePhoneNewPassword(QString phone, QString password) override
    {
        ++requests;
        calls.append(QStringLiteral("restorePhoneNewPassword(%1, %2)").arg(phone, password));
        co_return Result<void>{};
    }

    coroutines::MutableSharedFlow<text::TextData> logouts;

private:
    // Static, because the default values of the result fields above are made with it before the
    // object is complete.
    static Result<void> unsupportedResult() { return failure(ErrorKind::Unsupported, QStringLiteral("not used here")); }
    static Done unsupported() { co_return unsupportedResult(); }
    // Not a coroutine itself, so the line is in `calls` as soon as the method is called, whether
    // or not the task is awaited yet. It passes on which field to read, not the field's value,
    // which may still change.
    Done answer(QString call, Result<void> FakeAccountRepository::* result)
    {
        calls.append(std::move(call));
        return answerAfterGate(this, result);
    }
    // The task keeps only the raw pointer `self`, so the repository has to outlive the tasks it
    // hands out.
    static Done answerAfterGate(FakeAccountRepository* self, Result<void> FakeAccountRepository::* result)
    {
        if (self->gate) {
            co_await self->gate();
        }
        co_return self->*result;
    }
    static Error apiRefusal(ApiErrorType type) { return ApiError(errorCode(type)).toError(); }
    static Done registerUser(FakeAccountRepository* self, QString login, QString password, bool checkExistingAccount)
    {
        // Read before the wait: an account put into `current` while the call is held does not
        // count as the stored one.
        const AccountModelPtr stored = self->current.value();
        // A stored sample-mail account does not stop the call, since that is the account a sign-up
        // turns into the user's. The refusal comes before anything is written to `calls`.
        if (checkExistingAccount && stored && !stored->isSampleMail()) {
            co_return failure(apiRefusal(ApiErrorType::IdfaExists));
        }
        self->calls.append(QStringLiteral("getAutoRegUser()"));
        if (self->gate) {
            co_await self->gate();
        }
        if (!self->autoRegResult) {
            co_return self->autoRegResult;
        }
        const AccountModelPtr device = self->autoRegAccount ? self->autoRegAccount : stored;
        if (!device) {
            co_return failure(apiRefusal(ApiErrorType::DeviceLogout));
        }
        // Also reached with `checkExistingAccount` false. With nothing stored and an ordinary
        // `autoRegAccount`, `calls` gets the single line "getAutoRegUser()" and the result is
        // IdfaExists.
        if (!device->isSampleMail()) {
            co_return failure(apiRefusal(ApiErrorType::IdfaExists));
        }
        const Result<void> changed =
            co_await self->answer(QStringLiteral("changeAccountData(%1, %2)").arg(login, password),
                                  &FakeAccountRepository::changeAccountDataResult);
        // The account is stored as the test built it: it keeps its sample mail and does not take
        // on `login`.
        if (changed) {
            self->current.setValue(device);
        }
        co_return changed;
    }
    static Done autoReg(FakeAccountRepository* self)
    {
        self->calls.append(QStringLiteral("getAutoRegUser()"));
        if (self->gate) {
            co_await self->gate();
        }
        if (self->autoRegResult && self->autoRegAccount) {
            self->current.setValue(self->autoRegAccount);
        }
        co_return self->autoRegResult;
    }
};

} // namespace tanvex::common::account::testing
