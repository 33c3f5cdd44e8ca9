#pragma once

#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "app/ui/account/devices/model/DevicesState.h"
#include "common/features/account/AccountModel.h"

#include <QList>
#include <QString>

#include <optional>

namespace tanvex::app::navigation {

// The share screen: the invite code ("" without one) and whether the affiliate offer shows.
class ShareArgs final : public ValueArgs<ShareArgs, RootMenuArgs> {
public:
    ShareArgs(QString inviteCode, bool affiliateAvailable);
    // The account's invite code ("" when it has none), with the affiliate offer.
    explicit ShareArgs(const common::account::AccountModel& account);

    QString inviteCode;
    bool affiliateAvailable = false;

    TANVEX_RECORD_FIELDS(inviteCode, affiliateAvailable)

private:
    ShareArgs() = default;
    friend struct common::json::JsonAccess;
};

// The frequently-asked-questions screen, with the support e-mail address.
class FaqArgs final : public ValueArgs<FaqArgs, RootMenuArgs> {
public:
    explicit FaqArgs(QString email) : email(std::move(email)) {}

    QString email;

    TANVEX_RECORD_FIELDS(email)

private:
    FaqArgs() = default;
    friend struct common::json::JsonAccess;
};

// The screen that offers the app for other platforms.
class OtherPlatformsArgs final : public ObjectArgs<OtherPlatformsArgs, RootMenuArgs> {
    TANVEX_OBJECT_ARGS(OtherPlatformsArgs, RootMenuArgs)
};

// The credential-change screens of the account.
class ChangePhoneArgs final : public ObjectArgs<ChangePhoneArgs, ScreenVMArgs> {
    TANVEX_OBJECT_ARGS(ChangePhoneArgs, ScreenVMArgs)
};
class ChangeEmailArgs final : public ObjectArgs<ChangeEmailArgs, ScreenVMArgs> {
    TANVEX_OBJECT_ARGS(ChangeEmailArgs, ScreenVMArgs)
};
class ChangePasswordArgs final : public ObjectArgs<ChangePasswordArgs, ScreenVMArgs> {
    TANVEX_OBJECT_ARGS(ChangePasswordArgs, ScreenVMArgs)
};

// The devices screen: its rows, its mode and, signing devices out after a refused sign-in, the
// sign-in token (shown as "***" in the text form).
class DevicesArgs final : public ValueArgs<DevicesArgs, ScreenVMArgs> {
public:
    explicit DevicesArgs(QList<ui::account::DevicesState::Device> devices,
                         ui::account::DevicesState::Mode mode = ui::account::DevicesState::Mode::Profile,
                         std::optional<QString> token = std::nullopt);

    QList<ui::account::DevicesState::Device> devices;
    ui::account::DevicesState::Mode mode = ui::account::DevicesState::Mode::Profile;
    std::optional<QString> token;

    TANVEX_RECORD_FIELDS(devices, mode, token)
    [[nodiscard]] QString toString() const override;

private:
    DevicesArgs() = default;
    friend struct common::json::JsonAccess;
};

TANVEX_JSON_SERIAL_RECORD(ShareArgs, TANVEX_SCREEN_ARGS_NAME(ShareArgs), TANVEX_JSON_DEFAULT(transition, "transition"),
                          TANVEX_JSON_REQUIRED(inviteCode, "inviteCode"),
                          TANVEX_JSON_REQUIRED(affiliateAvailable, "affiliateAvailable"))
TANVEX_JSON_SERIAL_RECORD(FaqArgs, TANVEX_SCREEN_ARGS_NAME(FaqArgs), TANVEX_JSON_DEFAULT(transition, "transition"),
                          TANVEX_JSON_REQUIRED(email, "email"))
TANVEX_JSON_OBJECT(OtherPlatformsArgs, TANVEX_SCREEN_ARGS_NAME(OtherPlatformsArgs))
TANVEX_JSON_OBJECT(ChangePhoneArgs, TANVEX_SCREEN_ARGS_NAME(ChangePhoneArgs))
TANVEX_JSON_OBJECT(ChangeEmailArgs, TANVEX_SCREEN_ARGS_NAME(ChangeEmailArgs))
TANVEX_JSON_OBJECT(ChangePasswordArgs, TANVEX_SCREEN_ARGS_NAME(ChangePasswordArgs))
TANVEX_JSON_SERIAL_RECORD(DevicesArgs, TANVEX_SCREEN_ARGS_NAME(DevicesArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"), TANVEX_JSON_REQUIRED(devices, "devices"),
                          TANVEX_JSON_DEFAULT(mode, "mode"), TANVEX_JSON_DEFAULT(token, "token"))

} // namespace tanvex::app::navigation
