#include "common/presentation/auth/model/AuthAction.h"

namespace tanvex::common::auth {

QString methodName(account::AuthMethod method)
{
    return method == account::AuthMethod::Phone ? QStringLiteral("Phone") : QStringLiteral("Email");
}

QString modeName(account::AuthMode mode)
{
    using M = account::AuthMode;
    switch (mode) {
    case M::SignIn: return QStringLiteral("SignIn");
    case M::SignUp: return QStringLiteral("SignUp");
    case M::SignUpSampleMail: return QStringLiteral("SignUpSampleMail");
    case M::Restore: return QStringLiteral("Restore");
    case M::ConfirmCode: return QStringLiteral("ConfirmCode");
    case M::SetNewPassword: return QStringLiteral("SetNewPassword");
    case M::Change: return QStringLiteral("Change");
    case M::ChangePassword: return QStringLiteral("ChangePassword");
    case M::ChangePasswordSimplified: return QStringLiteral("ChangePasswordSimplified");
    }
    return QString();
}

QString toString(const AuthAction& action)
{
    struct Text {
        QString operator()(const AuthRequest&) const { return QStringLiteral("AuthRequest"); }
        QString operator()(const SelectTab& a) const
        {
            return QStringLiteral("SelectTab(method=") + methodName(a.method) + u')';
        }
        QString operator()(const ChangeAuthMode& a) const
        {
            return QStringLiteral("ChangeAuthMode(mode=") + modeName(a.mode) + u')';
        }
        QString operator()(const Close&) const { return QStringLiteral("Close"); }
        QString operator()(const FocusChanged&) const { return QStringLiteral("FocusChanged"); }
    };
    return std::visit(Text{}, action);
}

QString toString(const AuthEvent& event)
{
    if (const auto* failure = std::get_if<ApiFailure>(&event)) {
        return QStringLiteral("ApiFailure(message=") + text::toString(failure->message) + u')';
    }
    return QStringLiteral("HideKeyboard");
}

QVariant AuthEventValue::message() const
{
    if (const auto* failure = std::get_if<ApiFailure>(&m_event)) {
        return QVariant::fromValue(failure->message);
    }
    return {};
}

} // namespace tanvex::common::auth
