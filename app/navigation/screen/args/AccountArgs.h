#pragma once

#include "app/navigation/screen/args/ScreenVMArgs.h"
#include "common/features/account/AccountModel.h"
#include "common/features/account/AuthMethod.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tanvex::app::navigation {

// The account summary the account screen starts from. It holds the password in clear and lives
// only in memory; its text form shows "***" for a present password.
class AccountInfo {
public:
    AccountInfo(QString deviceId, bool loggedIn, std::optional<QString> email = {}, std::optional<QString> phone = {},
                std::optional<QString> password = {}, std::optional<QString> locale = {},
                std::optional<std::int32_t> devicesCount = {});

    QString deviceId;
    bool loggedIn = false;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> password;
    std::optional<QString> locale; // the app language when the summary was built
    std::optional<std::int32_t> devicesCount; // devices still signed in
    // The e-mail when it is present and not blank, else the phone. Derived at construction; a
    // read summary keeps the value it was read with. Not part of equality, hash or text form.
    std::optional<QString> login;

    TANVEX_RECORD_FIELDS(deviceId, loggedIn, email, phone, password, locale, devicesCount)
    bool operator==(const AccountInfo& other) const { return fields() == other.fields(); }
    [[nodiscard]] std::int32_t hashCode() const;
    // "AccountInfo(deviceId=..., loggedIn=..., email=..., phone=..., password=***, locale=...,
    // devicesCount=...)".
    [[nodiscard]] QString toString() const;

    // The login `email` and `phone` give.
    [[nodiscard]] std::optional<QString> derivedLogin() const;

private:
    AccountInfo() = default;
    friend struct common::json::JsonAccess;
};

// Empty, or made only of white space (U+0009 to U+000D, U+001C to U+0020, U+00A0, U+1680, U+2000
// to U+200A, U+2028, U+2029, U+202F, U+205F, U+3000).
[[nodiscard]] bool isBlank(QStringView text);

// The summary of `account` (none: signed out): the user's e-mail, phone and password unchanged,
// the devices not signed out counted, with `locale` and `deviceId`.
[[nodiscard]] AccountInfo toAccountInfo(const common::account::AccountModelPtr& account, const QString& locale,
                                        const QString& deviceId);

// The account screen.
class AccountArgs final : public ValueArgs<AccountArgs, ScreenVMArgs> {
public:
    explicit AccountArgs(AccountInfo info);

    AccountInfo info;

    TANVEX_RECORD_FIELDS(info)

private:
    AccountArgs();
    friend struct common::json::JsonAccess;
};

// The sign-in screen, on the login kind `method`.
class SignInArgs final : public ValueArgs<SignInArgs, ScreenVMArgs> {
public:
    SignInArgs() = default;
    explicit SignInArgs(common::account::AuthMethod method) : method(method) {}

    common::account::AuthMethod method = common::account::AuthMethod::Phone;

    TANVEX_RECORD_FIELDS(method)
};

// The sign-up screen: the login kind first shown, whether an account is stored now, whether this
// installation ever had one, and whether the promo-code field is offered. Built by
// SignUpArgsProvider only.
class SignUpArgs final : public ValueArgs<SignUpArgs, ScreenVMArgs> {
public:
    explicit SignUpArgs(common::account::AuthMethod method = common::account::AuthMethod::Phone,
                        bool hasAccount = false, bool hadAccount = false, bool promoEnabled = false);

    common::account::AuthMethod method = common::account::AuthMethod::Phone;
    bool hasAccount = false;
    bool hadAccount = false;
    bool promoEnabled = false;

    TANVEX_RECORD_FIELDS(method, hasAccount, hadAccount, promoEnabled)
};

// Password restore, step 1: the login to restore.
class RestoreArgs final : public ValueArgs<RestoreArgs, ScreenVMArgs> {
public:
    explicit RestoreArgs(common::account::AuthMethod method) : method(method) {}

    common::account::AuthMethod method = common::account::AuthMethod::Phone;

    TANVEX_RECORD_FIELDS(method)

private:
    RestoreArgs() = default;
    friend struct common::json::JsonAccess;
};

// Password restore, step 2: the code.
class RestoreCodeArgs final : public ObjectArgs<RestoreCodeArgs, ScreenVMArgs> {
    TANVEX_OBJECT_ARGS(RestoreCodeArgs, ScreenVMArgs)
};

// Password restore, step 3: the new password.
class RestorePhoneNewPasswordArgs final : public ObjectArgs<RestorePhoneNewPasswordArgs, ScreenVMArgs> {
    TANVEX_OBJECT_ARGS(RestorePhoneNewPasswordArgs, ScreenVMArgs)
};

TANVEX_JSON_SERIAL_RECORD(AccountInfo, TANVEX_SCREEN_ARGS_NAME(AccountInfo), TANVEX_JSON_REQUIRED(deviceId, "deviceId"),
                          TANVEX_JSON_REQUIRED(loggedIn, "loggedIn"), TANVEX_JSON_DEFAULT(email, "email"),
                          TANVEX_JSON_DEFAULT(phone, "phone"), TANVEX_JSON_DEFAULT(password, "password"),
                          TANVEX_JSON_DEFAULT(locale, "locale"), TANVEX_JSON_DEFAULT(devicesCount, "devicesCount"),
                          TANVEX_JSON_DERIVED(login, "login", &AccountInfo::derivedLogin))
TANVEX_JSON_SERIAL_RECORD(AccountArgs, TANVEX_SCREEN_ARGS_NAME(AccountArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"), TANVEX_JSON_REQUIRED(info, "info"))
TANVEX_JSON_SERIAL_RECORD(SignInArgs, TANVEX_SCREEN_ARGS_NAME(SignInArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"), TANVEX_JSON_DEFAULT(method, "method"))
TANVEX_JSON_SERIAL_RECORD(SignUpArgs, TANVEX_SCREEN_ARGS_NAME(SignUpArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"), TANVEX_JSON_DEFAULT(method, "method"),
                          TANVEX_JSON_DEFAULT(hasAccount, "hasAccount"), TANVEX_JSON_DEFAULT(hadAccount, "hadAccount"),
                          TANVEX_JSON_DEFAULT(promoEnabled, "promoEnabled"))
TANVEX_JSON_SERIAL_RECORD(RestoreArgs, TANVEX_SCREEN_ARGS_NAME(RestoreArgs),
                          TANVEX_JSON_DEFAULT(transition, "transition"), TANVEX_JSON_REQUIRED(method, "method"))
TANVEX_JSON_OBJECT(RestoreCodeArgs, TANVEX_SCREEN_ARGS_NAME(RestoreCodeArgs))
TANVEX_JSON_OBJECT(RestorePhoneNewPasswordArgs, TANVEX_SCREEN_ARGS_NAME(RestorePhoneNewPasswordArgs))

} // namespace tanvex::app::navigation
