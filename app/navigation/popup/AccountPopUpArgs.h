#pragma once

// The pop-ups around the account, sharing and support.

#include "app/navigation/popup/PopUpVMArgs.h"
#include "app/ui/account/devices/model/DevicesState.h"
#include "common/core/text/TextData.h"
#include "common/features/account/AuthMethod.h"

#include <QList>
#include <QString>

#include <optional>

namespace tanvex::app::navigation {

// The sign-out confirmation.
class LogoutArgs final : public ObjectArgs<LogoutArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(LogoutArgs, PopUpVMArgs)
};

// The invite link as a QR code.
class QRArgs final : public ValueArgs<QRArgs, PopUpVMArgs> {
public:
    explicit QRArgs(QString qr) : qr(std::move(qr)) {}

    QString qr;

    TANVEX_RECORD_FIELDS(qr)

private:
    QRArgs() = default;
    friend struct common::json::JsonAccess;
};

// The device limit of a sign-in: the web sign-in link, and for managing the devices the account's
// signed-in devices and the sign-in token (shown as "***" in the text form).
class DevicesLimitReachedArgs final : public ValueArgs<DevicesLimitReachedArgs, PopUpVMArgs> {
public:
    explicit DevicesLimitReachedArgs(QString link, QList<ui::account::DevicesState::Device> devices = {},
                                     std::optional<QString> token = std::nullopt);

    QString link;
    QList<ui::account::DevicesState::Device> devices;
    std::optional<QString> token;

    TANVEX_RECORD_FIELDS(link, devices, token)
    [[nodiscard]] QString toString() const override;

private:
    DevicesLimitReachedArgs() = default;
    friend struct common::json::JsonAccess;
};

// Signing another device out with the sign-in token (shown as "***" in the text form).
class DeviceSignOutArgs final : public ValueArgs<DeviceSignOutArgs, PopUpVMArgs> {
public:
    DeviceSignOutArgs(QString deviceType, QString deviceName, QString deviceId, QString token);

    QString deviceType; // shown as the device's name
    QString deviceName; // shown as its model
    QString deviceId;
    QString token;

    TANVEX_RECORD_FIELDS(deviceType, deviceName, deviceId, token)
    [[nodiscard]] QString toString() const override;

private:
    DeviceSignOutArgs() = default;
    friend struct common::json::JsonAccess;
};

// A sign-up started on a device that already has an account.
class HasAccountArgs final : public ObjectArgs<HasAccountArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(HasAccountArgs, PopUpVMArgs)
};

// How to share: the invite code and link.
class ShareInstructionsArgs final : public ValueArgs<ShareInstructionsArgs, PopUpVMArgs> {
public:
    ShareInstructionsArgs(QString code, QString link) : code(std::move(code)), link(std::move(link)) {}

    QString code;
    QString link;

    TANVEX_RECORD_FIELDS(code, link)

private:
    ShareInstructionsArgs() = default;
    friend struct common::json::JsonAccess;
};

// A loading indicator with a text (nothing shows it in this program).
class LoadingArgs final : public ValueArgs<LoadingArgs, PopUpVMArgs> {
public:
    explicit LoadingArgs(common::text::TextData text) : text(std::move(text)) {}

    common::text::TextData text;

    TANVEX_RECORD_FIELDS(text)

private:
    LoadingArgs() = default;
    friend struct common::json::JsonAccess;
};

// E-mail support, with the support address.
class EmailSupportArgs final : public ValueArgs<EmailSupportArgs, PopUpVMArgs> {
public:
    explicit EmailSupportArgs(QString help) : help(std::move(help)) {}

    QString help;

    TANVEX_RECORD_FIELDS(help)

private:
    EmailSupportArgs() = default;
    friend struct common::json::JsonAccess;
};

// A password was restored for the login kind `method`.
class SuccessfulRestorationArgs final : public ValueArgs<SuccessfulRestorationArgs, PopUpVMArgs> {
public:
    explicit SuccessfulRestorationArgs(common::account::AuthMethod method) : method(method) {}

    common::account::AuthMethod method = common::account::AuthMethod::Phone;

    TANVEX_RECORD_FIELDS(method)

private:
    SuccessfulRestorationArgs() = default;
    friend struct common::json::JsonAccess;
};

// The device is offline: priority 2, and a tap beside it does nothing.
class NoInternetArgs final : public ObjectArgs<NoInternetArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(NoInternetArgs, PopUpVMArgs)
    [[nodiscard]] int priority() const override { return 2; }
    [[nodiscard]] bool outsideDismissable() const override { return false; }
};

// Support cannot be reached.
class CantGoToSupportArgs final : public ObjectArgs<CantGoToSupportArgs, PopUpVMArgs> {
    TANVEX_OBJECT_ARGS(CantGoToSupportArgs, PopUpVMArgs)
};

TANVEX_JSON_OBJECT(LogoutArgs, TANVEX_POPUP_ARGS_NAME(LogoutArgs))
TANVEX_JSON_SERIAL_RECORD(QRArgs, TANVEX_POPUP_ARGS_NAME(QRArgs), TANVEX_JSON_REQUIRED(qr, "qr"))
TANVEX_JSON_SERIAL_RECORD(DevicesLimitReachedArgs, TANVEX_POPUP_ARGS_NAME(DevicesLimitReachedArgs),
                          TANVEX_JSON_REQUIRED(link, "link"), TANVEX_JSON_DEFAULT(devices, "devices"),
                          TANVEX_JSON_DEFAULT(token, "token"))
TANVEX_JSON_SERIAL_RECORD(DeviceSignOutArgs, TANVEX_POPUP_ARGS_NAME(DeviceSignOutArgs),
                          TANVEX_JSON_REQUIRED(deviceType, "deviceType"),
                          TANVEX_JSON_REQUIRED(deviceName, "deviceName"), TANVEX_JSON_REQUIRED(deviceId, "deviceId"),
                          TANVEX_JSON_REQUIRED(token, "token"))
TANVEX_JSON_OBJECT(HasAccountArgs, TANVEX_POPUP_ARGS_NAME(HasAccountArgs))
TANVEX_JSON_SERIAL_RECORD(ShareInstructionsArgs, TANVEX_POPUP_ARGS_NAME(ShareInstructionsArgs),
                          TANVEX_JSON_REQUIRED(code, "code"), TANVEX_JSON_REQUIRED(link, "link"))
TANVEX_JSON_SERIAL_RECORD(LoadingArgs, TANVEX_POPUP_ARGS_NAME(LoadingArgs), TANVEX_JSON_REQUIRED(text, "text"))
TANVEX_JSON_SERIAL_RECORD(EmailSupportArgs, TANVEX_POPUP_ARGS_NAME(EmailSupportArgs),
                          TANVEX_JSON_REQUIRED(help, "help"))
TANVEX_JSON_SERIAL_RECORD(SuccessfulRestorationArgs, TANVEX_POPUP_ARGS_NAME(SuccessfulRestorationArgs),
                          TANVEX_JSON_REQUIRED(method, "method"))
TANVEX_JSON_OBJECT(NoInternetArgs, TANVEX_POPUP_ARGS_NAME(NoInternetArgs))
TANVEX_JSON_OBJECT(CantGoToSupportArgs, TANVEX_POPUP_ARGS_NAME(CantGoToSupportArgs))

} // namespace tanvex::app::navigation
