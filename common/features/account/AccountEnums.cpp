#include "common/features/account/AccessTier.h"
#include "common/features/account/AuthMethod.h"
#include "common/features/account/AuthMode.h"

namespace tanvex::common::account {

QString name(AccessTier tier)
{
    switch (tier) {
    case AccessTier::None: return QStringLiteral("None");
    case AccessTier::HasAccount: return QStringLiteral("HasAccount");
    case AccessTier::General: return QStringLiteral("General");
    case AccessTier::Vip: return QStringLiteral("Vip");
    }
    return QStringLiteral("None");
}

QString id(AuthMethod method)
{
    return method == AuthMethod::Phone ? QStringLiteral("phone") : QStringLiteral("email");
}

QString toString(AuthMethod method)
{
    return method == AuthMethod::Phone ? QStringLiteral("Phone") : QStringLiteral("Email");
}

QString id(AuthMode mode)
{
    switch (mode) {
    case AuthMode::SignIn: return QStringLiteral("sign_in");
    case AuthMode::SignUp: return QStringLiteral("sign_up");
    case AuthMode::SignUpSampleMail: return QStringLiteral("sign_up_sample_mail");
    case AuthMode::Restore: return QStringLiteral("restore");
    case AuthMode::ConfirmCode: return QStringLiteral("confirm_code");
    case AuthMode::SetNewPassword: return QStringLiteral("set_new_password");
    case AuthMode::Change: return QStringLiteral("change");
    case AuthMode::ChangePassword: return QStringLiteral("change_password");
    case AuthMode::ChangePasswordSimplified: return QStringLiteral("change_password_simplified");
    }
    return {};
}

std::optional<AuthMode> alternative(AuthMode mode)
{
    switch (mode) {
    case AuthMode::SignIn: return AuthMode::SignUp;
    case AuthMode::SignUp:
    case AuthMode::SignUpSampleMail: return AuthMode::SignIn;
    default: return std::nullopt;
    }
}

} // namespace tanvex::common::account
