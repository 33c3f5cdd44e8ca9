#pragma once

#include "common/core/cache/settings/ReadSettingsProperty.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/Task.h"
#include "common/core/result/Error.h"
#include "common/core/text/TextData.h"
#include "common/features/account/AccessTier.h"
#include "common/features/account/AccountModel.h"
#include "common/features/account/ApiError.h"
#include "common/features/account/AuthMethod.h"

#include <QString>

#include <optional>

namespace tanvex::common::account {

// The signed-in account and its operations. Back-end refusals come back as failures whose
// Error carries an ApiError (apiErrorOf); cancellation is never turned into a failure.
class AccountRepository {
public:
    virtual ~AccountRepository() = default;

    // The access tier of the stored account (Vip while signed in, None while not; General
    // instead of Vip under the "white" configuration).
    [[nodiscard]] virtual settings::ReadSettingsPropertyPtr<AccessTier> accessTier() const = 0;
    // The signed-in account, kept across launches; null while signed out.
    [[nodiscard]] virtual settings::ReadSettingsPropertyPtr<AccountModelPtr> account() const = 0;
    // Messages about sign-outs made elsewhere; no replay, a message nobody collects is lost.
    [[nodiscard]] virtual coroutines::SharedFlow<text::TextData> remoteLogouts() const = 0;
    // Why the signed-in account cannot be used on this computer now (its secrets could not be
    // read: the keyring that holds them does not answer, or they are gone), in full and in brief;
    // none while it can.
    struct SecretsNotice {
        text::TextData full;
        text::TextData brief;
    };
    [[nodiscard]] virtual std::optional<SecretsNotice> secretsNotice() const { return std::nullopt; }

    // Returns once the start-up account fetch has finished.
    virtual coroutines::Task<void> awaitUserFetching() = 0;
    // Gives the stored (sample-mail) account the user's login and password: the sign-up of a
    // device that holds one. Fails when no account is stored or none is left afterwards (the
    // reply does not list this device as active); on success the explicit-logout marker goes.
    virtual coroutines::Task<Result<void>> changeAccountData(QString login, QString password) = 0;
    // changeEmail, changePassword and changePhone fail (DeviceLogout) when the reply leaves no
    // account stored (it does not list this device as active).
    virtual coroutines::Task<Result<void>> changeEmail(QString email) = 0;
    virtual coroutines::Task<Result<void>> changePassword(QString currentPassword, QString newPassword) = 0;
    virtual coroutines::Task<Result<void>> changePhone(QString phone) = 0;
    virtual coroutines::Task<Result<void>> getAutoRegUser() = 0;
    virtual coroutines::Task<Result<void>> getUserByDeviceId() = 0;
    // "getUser" with the token; `login`: a sign-in (deep link) rather than the start-up refresh.
    virtual coroutines::Task<Result<void>> getUserByToken(QString token, bool login) = 0;
    // Whether an account has ever been held on this installation ("HasEverHadAccount").
    virtual coroutines::Task<bool> hadAccount() = 0;
    virtual coroutines::Task<Result<void>> logout() = 0;
    // Signs the device `id` out of the signed-in account, then fetches the account again.
    virtual coroutines::Task<Result<void>> logoutDevice(QString id) = 0;
    // Signs the device `id` out of the account that `token` identifies.
    virtual coroutines::Task<Result<void>> logoutDeviceWithToken(QString id, QString token) = 0;
    virtual coroutines::Task<Result<void>> refreshAccount() = 0;
    virtual coroutines::Task<Result<void>> regenerateInviteCode() = 0;
    virtual coroutines::Task<Result<void>> registerPromoCode(QString code) = 0;
    // Asks the back end to e-mail a reset code.
    virtual coroutines::Task<Result<void>> restoreEmail(QString email) = 0;
    // Sets the new password with the reset token; stores the account it returns.
    virtual coroutines::Task<Result<void>> restoreEmailSetPassword(QString resetToken, QString newPassword) = 0;
    // Checks the e-mailed code; the reset token on success.
    virtual coroutines::Task<Result<QString>> restoreEmailVerifyCode(QString email, QString code) = 0;
    // Asks for an SMS code; the code the back end returns (never log or show it).
    virtual coroutines::Task<Result<QString>> restorePhone(QString phone) = 0;
    virtual coroutines::Task<Result<void>> restorePhoneNewPassword(QString phone, QString newPassword) = 0;
    virtual coroutines::Task<Result<void>> signIn(QString login, QString password, AuthMethod type) = 0;
    // Registers the user with `login` and `password`. The back end has no registration call of
    // its own: the device's automatic registration gives (or finds) the device's account, and a
    // sample-mail account then takes the user's login and password (changeAccountData, which
    // tells a phone login by its digits, so `method` is not sent). When the device's account is
    // an ordinary one, the registration fails with IdfaExists: this device already has an
    // account. `checkExistingAccount`: fail so at once, without a request, when an ordinary
    // account is stored already. Only a sign-up that ends with the user's account stored (and
    // this device active in it) succeeds; it removes the explicit-logout marker, as a sign-in
    // does. A failed one leaves the stored account, its secrets and the marker as they were.
    virtual coroutines::Task<Result<void>> signUp(QString login, QString password, AuthMethod method,
                                                  bool checkExistingAccount) = 0;
};

// The repository's current access tier, read once.
coroutines::Task<AccessTier> effectiveAccessTier(AccountRepository& repository);

} // namespace tanvex::common::account
