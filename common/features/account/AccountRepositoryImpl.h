#pragma once

#include "common/core/cache/settings/SettingsStore.h"
#include "common/core/coroutines/SharedFlow.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/coroutines/Sync.h"
#include "common/core/tracking/conversions/FBEvent.h"
#include "common/core/utils/AppIdentity.h"
#include "common/core/utils/AppInfoProvider.h"
#include "common/core/utils/StartUpTask.h"
#include "common/features/account/AccountApiHelper.h"
#include "common/features/account/AccountMetricHelper.h"
#include "common/features/account/AccountRemoteConfig.h"
#include "common/features/account/AccountRepository.h"
#include "common/features/account/StoredAccount.h"
#include "platform/keychain/Keychain.h"

#include <QVariantMap>

#include <functional>
#include <memory>

namespace tanvex::common::account {

// The one owner of the signed-in account. Every account reply passes setAccountWithValidation
// (or, for signUp, the same check of this device) before it is stored. The cascade, signUp,
// changeAccountData, changePhone, changeEmail and logout hold the cascade mutex; signIn and
// restoreEmailSetPassword store the account and clear the logged-out marker under it too, so a
// cascade cannot erase a fresh sign-in or sign-up. The changes (changeAccountData, changePhone,
// changeEmail, changePassword) fail when they leave no account stored.
// Sends a conversion event to the native analytics client (FBCore::safeTrack in the program).
using ConversionTracker = std::function<void(tracking::FBEvent event, QVariantMap params)>;

class AccountRepositoryImpl final : public AccountRepository,
                                    public utils::StartUpTask,
                                    public std::enable_shared_from_this<AccountRepositoryImpl> {
public:
    AccountRepositoryImpl(std::shared_ptr<settings::SettingsStore> preference, std::shared_ptr<AccountApiHelper> api,
                          std::shared_ptr<utils::AppInfoProvider> appInfo, std::shared_ptr<AccountRemoteConfig> config,
                          ConversionTracker fbCore, std::shared_ptr<AccountMetricHelper::Lazy> metricHelper,
                          std::shared_ptr<const utils::AppIdentity> identity,
                          std::shared_ptr<platform::Keychain> keychain);

    [[nodiscard]] settings::ReadSettingsPropertyPtr<AccessTier> accessTier() const override { return m_accessTier; }
    [[nodiscard]] settings::ReadSettingsPropertyPtr<AccountModelPtr> account() const override { return m_account; }
    [[nodiscard]] coroutines::SharedFlow<text::TextData> remoteLogouts() const override { return m_remoteLogouts; }
    [[nodiscard]] std::optional<SecretsNotice> secretsNotice() const override;

    coroutines::Task<void> awaitUserFetching() override;
    coroutines::Task<Result<void>> changeAccountData(QString login, QString password) override;
    coroutines::Task<Result<void>> changeEmail(QString email) override;
    coroutines::Task<Result<void>> changePassword(QString currentPassword, QString newPassword) override;
    coroutines::Task<Result<void>> changePhone(QString phone) override;
    coroutines::Task<Result<void>> getAutoRegUser() override;
    coroutines::Task<Result<void>> getUserByDeviceId() override;
    coroutines::Task<Result<void>> getUserByToken(QString token, bool login) override;
    coroutines::Task<bool> hadAccount() override;
    coroutines::Task<Result<void>> logout() override;
    coroutines::Task<Result<void>> logoutDevice(QString id) override;
    coroutines::Task<Result<void>> logoutDeviceWithToken(QString id, QString token) override;
    coroutines::Task<Result<void>> refreshAccount() override;
    coroutines::Task<Result<void>> regenerateInviteCode() override;
    coroutines::Task<Result<void>> registerPromoCode(QString code) override;
    coroutines::Task<Result<void>> restoreEmail(QString email) override;
    coroutines::Task<Result<void>> restoreEmailSetPassword(QString resetToken, QString newPassword) override;
    coroutines::Task<Result<QString>> restoreEmailVerifyCode(QString email, QString code) override;
    coroutines::Task<Result<QString>> restorePhone(QString phone) override;
    coroutines::Task<Result<void>> restorePhoneNewPassword(QString phone, QString newPassword) override;
    coroutines::Task<Result<void>> signIn(QString login, QString password, AuthMethod type) override;
    coroutines::Task<Result<void>> signUp(QString login, QString password, AuthMethod method,
                                          bool checkExistingAccount) override;

    // StartUpTask: refreshes the account, then starts the had-account, invite-code and
    // empty-credentials watchers in the application scope.
    coroutines::Task<void> execute() override;

    // Stores a successful reply when it lists this device as active (else removes the stored
    // account); removes it for DeviceLogout and UserNotFound failures; throws a failure's error.
    coroutines::Task<void> setAccountWithValidation(Result<AccountResponse> result,
                                                    QString source = QStringLiteral("unknown"));

private:
    coroutines::Task<Result<void>> getUserCascade();
    coroutines::Task<Result<void>> getUserRequest(QString data, QString method, ApiRequestType type, bool login);
    [[nodiscard]] ApiParams userQuery(const QString& data, bool login) const;
    [[nodiscard]] QString autoRegData(const QString& id) const;
    // The "changeAccount" call with its metric; nothing is stored.
    coroutines::Task<Result<AccountResponse>> changeAccountRequest(QString token, QString oldLogin, QString login,
                                                                   QString password);
    // Stores a change's reply through the validation; a change that leaves no account stored
    // fails (DeviceLogout).
    coroutines::Task<void> storeChanged(Result<AccountResponse> reply);
    coroutines::Task<void> signInLocked(QString login, QString password, AuthMethod type);
    coroutines::Task<Result<void>> changeSignIn(QString method, ApiRequestType type, QString key, QString value);
    coroutines::Task<Result<void>> logoutDeviceCall(QString token, QString id);
    coroutines::Task<void> startWatchers();
    coroutines::Task<QString> deviceId();
    [[nodiscard]] QString deviceType() const;
    [[nodiscard]] ApiParams envelope(const ApiParams& data, bool withPlatform) const;
    [[nodiscard]] AccountMetricHelper& metrics() const { return *m_metricHelper->value(); }
    void emitRevocationNotice();

    std::shared_ptr<settings::SettingsStore> m_preference;
    std::shared_ptr<AccountApiHelper> m_api;
    std::shared_ptr<utils::AppInfoProvider> m_appInfo;
    std::shared_ptr<AccountRemoteConfig> m_config;
    ConversionTracker m_fbCore;
    std::shared_ptr<AccountMetricHelper::Lazy> m_metricHelper;
    std::shared_ptr<const utils::AppIdentity> m_identity;

    coroutines::Mutex m_mutex;
    bool m_markerLeftoversRemoved = false;
    std::shared_ptr<StoredAccount> m_stored;
    settings::ReadSettingsPropertyPtr<AccountModelPtr> m_account;
    coroutines::MutableSharedFlow<text::TextData> m_remoteLogouts;
    settings::ReadSettingsPropertyPtr<AccessTier> m_accessTier;
    coroutines::MutableStateFlow<bool> m_userFetched{false};
};

} // namespace tanvex::common::account
