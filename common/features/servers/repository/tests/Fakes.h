#pragma once

#include "common/core/cache/settings/PropertyUtils.h"
#include "common/core/coroutines/StateFlow.h"
#include "common/core/utils/AppUtils.h"
#include "common/core/utils/Gzip.h"
#include "common/features/account/AccountRepository.h"

namespace tanvex::common::servers::testing {

// AppUtils with the real gunzip; the rest is unused here.
class GunzipAppUtils final : public utils::AppUtils {
public:
    Result<QImage> bitmapFrom(const QByteArray&) override { return QImage(); }
    void copyText(const QString&) override {}
    std::optional<QString> countryNameForLocale(const QString&, const QString&) override { return std::nullopt; }
    coroutines::Task<std::optional<QByteArray>> qrCodeBytes(QString) override { co_return std::nullopt; }
    coroutines::Task<bool> saveImage(QString, QByteArray) override { co_return false; }
    QString stringFormattedWithArgs(const QString& s, const QVariantList&) override { return s; }
    coroutines::Task<std::optional<QByteArray>> unzip(QByteArray bytes) override
    {
        co_return co_await coroutines::onBackground(
            [bytes = std::move(bytes)]() { return utils::gunzip(bytes, utils::kMaxUnzippedBytes); });
    }
};

// An account repository whose account is a state the test sets.
class FakeAccountRepository final : public account::AccountRepository {
public:
    coroutines::MutableStateFlow<account::AccountModelPtr> current{nullptr};

    settings::ReadSettingsPropertyPtr<account::AccessTier> accessTier() const override
    {
        auto state = current;
        return settings::rSettingsEntry<account::AccessTier>(
            [state]() { return coroutines::map(state.asStateFlow().asFlow(), &account::tier); },
            [state]() -> coroutines::Task<account::AccessTier> { co_return account::tier(state.value()); });
    }
    settings::ReadSettingsPropertyPtr<account::AccountModelPtr> account() const override
    {
        auto state = current;
        return settings::rSettingsEntry<account::AccountModelPtr>([state]() { return state.asStateFlow().asFlow(); },
                                                                  [state]()
                                                                      -> coroutines::Task<account::AccountModelPtr> {
                                                                      co_return state.value();
                                                                  });
    }
    coroutines::SharedFlow<text::TextData> remoteLogouts() const override { return m_logouts.asSharedFlow(); }
    coroutines::Task<void> awaitUserFetching() override { co_return; }
    coroutines::Task<Result<void>> changeAccountData(QString, QString) override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> changeEmail(QString) override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> changePassword(QString, QString) override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> changePhone(QString) override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> getAutoRegUser() override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> getUserByDeviceId() override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> getUserByToken(QString, bool) override { co_return Result<void>{}; }
    coroutines::Task<bool> hadAccount() override { co_return false; }
    coroutines::Task<Result<void>> logout() override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> logoutDevice(QString) override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> logoutDeviceWithToken(QString, QString) override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> refreshAccount() override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> regenerateInviteCode() override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> registerPromoCode(QString) override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> restoreEmail(QString) override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> restoreEmailSetPassword(QString, QString) override { co_return Result<void>{}; }
    coroutines::Task<Result<QString>> restoreEmailVerifyCode(QString, QString) override { co_return QString(); }
    coroutines::Task<Result<QString>> restorePhone(QString) override { co_return QString(); }
    coroutines::Task<Result<void>> restorePhoneNewPassword(QString, QString) override { co_return Result<void>{}; }
    coroutines::Task<Result<void>> signIn(QString, QString, account::AuthMethod) override { co_return Result<void>{}; }

private:
    coroutines::MutableSharedFlow<text::TextData> m_logouts;
};

} // namespace tanvex::common::servers::testing
