#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/text/TextData.h"
#include "common/features/account/AccountModel.h"
#include "common/features/account/AuthMethod.h"
#include "common/presentation/toolbar/ToolbarState.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace tanvex::common::auth {

// What the sign-in flow needs of the application: navigation and the two toolbar buttons of its
// screens. The application implements it on its navigator.
class AuthFlowDependencies {
public:
    // The texts of a success pop-up.
    struct SuccessPopUpData {
        text::TextData title;
        text::TextData description;

        bool operator==(const SuccessPopUpData&) const = default;
        // 31 * hash(title) + hash(description).
        [[nodiscard]] std::int32_t hashCode() const;
        // "SuccessPopUpData(title=..., description=...)".
        [[nodiscard]] QString toString() const;
    };

    // Every change of screens the flow asks for. The suspending ones are tasks.
    class Navigator {
    public:
        virtual ~Navigator() = default;
        // Leaves the current auth screen.
        virtual void pop() = 0;
        // The whole screen stack becomes the main connect screen (after a sign-in or sign-up).
        virtual void replaceStackWithMain() = 0;
        // Back to the main connect screen (after a restore).
        virtual void popToMain() = 0;
        virtual coroutines::Task<void> goToSignIn(account::AuthMethod method) = 0;
        // The sign-in form on its default tab.
        virtual coroutines::Task<void> goToSignIn() = 0;
        virtual coroutines::Task<void> goToSignUp() = 0;
        virtual void goToRestore(account::AuthMethod method) = 0;
        virtual void goToRestoreCode() = 0;
        virtual void goToRestoreNewPassword() = 0;
        // This device already has an account.
        virtual void showHasAccountPopUp() = 0;
        // The device limit, without the account's devices.
        virtual void showDevicesLimitReachedPopUp(const QString& webSignInLink) = 0;
        // The device limit, with the account's devices and the token that signs one out.
        virtual void showDevicesLimitReachedPopUp(const QString& webSignInLink,
                                                  const QList<account::AccountModel::DeviceModel>& devices,
                                                  const std::optional<QString>& token) = 0;
        virtual void openDeviceLimitManage() = 0;
        // Sends the open sign-in form's request again (after a device was signed out).
        virtual coroutines::Task<void> retrySignIn() = 0;
        virtual void showSuccessfulRestorationPopUp(account::AuthMethod method) = 0;
        virtual void showAuthSuccessPopUp(const SuccessPopUpData& data) = 0;
        virtual void dismissHasAccountPopUp() = 0;
        virtual void dismissDevicesLimitReachedPopUp() = 0;
        // Sends the sign-up that waits for the user's confirmation.
        virtual coroutines::Task<void> confirmPendingSignUp() = 0;
    };

    // The toolbar buttons of the auth screens; every call makes a new button.
    class ToolbarActionProvider {
    public:
        virtual ~ToolbarActionProvider() = default;
        [[nodiscard]] virtual presentation::ToolbarAction back() = 0;
        [[nodiscard]] virtual presentation::ToolbarAction support() = 0;
    };

    virtual ~AuthFlowDependencies() = default;
    [[nodiscard]] virtual Navigator& navigator() = 0;
    [[nodiscard]] virtual ToolbarActionProvider& toolbarActionProvider() = 0;
};

} // namespace tanvex::common::auth
