#include "common/core/utils/AuthFormsChecker.h"

namespace tanvex::common::utils {

namespace {

// Whole-text match of `pattern`.
QRegularExpression wholeMatch(const QString& pattern)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

std::optional<AuthFormError> checkPhone(const QString& text)
{
    if (text.isEmpty()) {
        return AuthFormError::PhoneEmpty;
    }
    const QString full = QStringLiteral("86") + text;
    if (full.size() < 13) {
        return AuthFormError::PhoneShort;
    }
    if (full.size() > 13) {
        return AuthFormError::PhoneLong;
    }
    // Only the digits 0 to 9.
    for (const QChar c : full) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return AuthFormError::PhoneSpecChars;
        }
    }
    return std::nullopt;
}

std::optional<AuthFormError> checkPassword(const QString& text)
{
    if (text.isEmpty()) {
        return AuthFormError::PasswordEmpty;
    }
    if (text.size() < 6) {
        return AuthFormError::PasswordShort;
    }
    if (text.size() > 32) {
        return AuthFormError::PasswordLong;
    }
    if (text.contains(QLatin1Char(' '))) {
        return AuthFormError::PasswordWhitespaces;
    }
    return std::nullopt;
}

} // namespace

QString id(AuthFormError error)
{
    switch (error) {
    case AuthFormError::PhoneEmpty: return QStringLiteral("phone_empty");
    case AuthFormError::PhoneShort: return QStringLiteral("phone_short");
    case AuthFormError::PhoneLong: return QStringLiteral("phone_long");
    case AuthFormError::PhoneSpecChars: return QStringLiteral("phone_spec_chars");
    case AuthFormError::PasswordEmpty: return QStringLiteral("password_empty");
    case AuthFormError::PasswordShort: return QStringLiteral("password_short");
    case AuthFormError::PasswordLong: return QStringLiteral("password_long");
    case AuthFormError::PasswordWhitespaces: return QStringLiteral("password_whitespaces");
    case AuthFormError::ConfirmPasswordEmpty: return QStringLiteral("confirm_password_empty");
    case AuthFormError::ConfirmPasswordNoMatch: return QStringLiteral("confirm_password_no_match");
    case AuthFormError::EmailEmpty: return QStringLiteral("email_empty");
    case AuthFormError::EmailInvalidFormat: return QStringLiteral("email_invalid_format");
    case AuthFormError::CodeEmpty: return QStringLiteral("code_empty");
    }
    return {};
}

text::TextData message(AuthFormError error)
{
    return text::textResource(id(error));
}

AuthFormsChecker::AuthFormsChecker()
    : m_strictEmail(wholeMatch(QStringLiteral(
          R"(^[A-Za-z0-9+_%\-]+(?:\.[A-Za-z0-9+_%\-]+)*@[A-Za-z0-9](?:[A-Za-z0-9\-]{0,61}[A-Za-z0-9])?(?:\.[A-Za-z0-9](?:[A-Za-z0-9\-]{0,61}[A-Za-z0-9])?)+$)"))),
      m_signInEmail(wholeMatch(QStringLiteral(
          R"([a-zA-Z0-9+._%\-]{1,256}@[a-zA-Z0-9][a-zA-Z0-9\-]{0,64}(\.[a-zA-Z0-9][a-zA-Z0-9\-]{0,25})+)")))
{
}

FormErrors AuthFormsChecker::checkFields(const FormFields& fields, EmailPattern email) const
{
    FormErrors errors;
    const auto password = [&]() -> std::optional<QString> {
        for (const auto& [field, text] : fields) {
            if (field == PASSWORD_ID) {
                return text;
            }
        }
        return std::nullopt;
    };
    for (const auto& [field, text] : fields) {
        std::optional<AuthFormError> error;
        if (field == PHONE_ID) {
            error = checkPhone(text);
        } else if (field == EMAIL_ID) {
            if (text.isEmpty()) {
                error = AuthFormError::EmailEmpty;
            } else if (!(email == EmailPattern::SignIn ? m_signInEmail : m_strictEmail).match(text).hasMatch()) {
                error = AuthFormError::EmailInvalidFormat;
            }
        } else if (field == OLD_PASSWORD_ID || field == PASSWORD_ID) {
            error = checkPassword(text);
        } else if (field == CONFIRM_PASSWORD_ID) {
            if (text.isEmpty()) {
                error = AuthFormError::ConfirmPasswordEmpty;
            } else if (password() != text) {
                error = AuthFormError::ConfirmPasswordNoMatch;
            }
        } else if (field == CODE_ID) {
            if (text.trimmed().isEmpty()) {
                error = AuthFormError::CodeEmpty;
            }
        }
        if (error) {
            errors.append({field, *error});
        }
    }
    return errors;
}

} // namespace tanvex::common::utils
