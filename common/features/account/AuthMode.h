#pragma once

#include <QString>

#include <optional>

namespace tanvex::common::account {

// The step or form of the sign-in flow.
enum class AuthMode {
    SignIn,
    SignUp,
    SignUpSampleMail,
    Restore,
    ConfirmCode,
    SetNewPassword,
    Change,
    ChangePassword,
    ChangePasswordSimplified,
};

// "sign_in", "sign_up", ...
[[nodiscard]] QString id(AuthMode mode);
// The mode the form offers as its switch: SignIn <-> SignUp, SignUpSampleMail -> SignIn; none otherwise.
[[nodiscard]] std::optional<AuthMode> alternative(AuthMode mode);

} // namespace tanvex::common::account
