#pragma once

#include "common/core/result/Error.h"
#include "common/core/text/TextData.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <array>
#include <utility>

namespace tanvex::common::utils {

// Field identifiers of the sign-in forms.
inline const QString PHONE_ID = QStringLiteral("Phone");
inline const QString EMAIL_ID = QStringLiteral("Email");
inline const QString OLD_PASSWORD_ID = QStringLiteral("OldPassword");
inline const QString PASSWORD_ID = QStringLiteral("Password");
inline const QString CONFIRM_PASSWORD_ID = QStringLiteral("ConfirmPassword");
inline const QString CODE_ID = QStringLiteral("Code");
inline const QString PROMO_CODE_ID = QStringLiteral("PromoCode");

enum class AuthFormError {
    PhoneEmpty,
    PhoneShort,
    PhoneLong,
    PhoneSpecChars,
    PasswordEmpty,
    PasswordShort,
    PasswordLong,
    PasswordWhitespaces,
    ConfirmPasswordEmpty,
    ConfirmPasswordNoMatch,
    EmailEmpty,
    EmailInvalidFormat,
    CodeEmpty,
};

// The entry's id, which is also its text key ("phone_empty").
[[nodiscard]] QString id(AuthFormError error);
// TextResource of the id with the resolver id "common".
[[nodiscard]] text::TextData message(AuthFormError error);

// Which e-mail pattern a form mode uses: the sign-in pattern for SignIn and Restore, the strict
// one for every other mode.
enum class EmailPattern { SignIn, Strict };

// Form fields in the order the form gives them: (field identifier, typed text).
using FormFields = QList<std::pair<QString, QString>>;
// At most one error per field, in the order of the fields.
using FormErrors = QList<std::pair<QString, AuthFormError>>;

class AuthFormsChecker {
public:
    AuthFormsChecker();

    // The errors of the fields; empty when the form is valid. Lengths count UTF-16 units.
    [[nodiscard]] FormErrors checkFields(const FormFields& fields, EmailPattern email) const;

    // The same for a form mode: any enumeration with the entries SignIn and Restore (AuthMode).
    template <class Mode>
        requires requires {
            Mode::SignIn;
            Mode::Restore;
        }
    [[nodiscard]] FormErrors checkFields(const FormFields& fields, Mode mode) const
    {
        return checkFields(fields,
                           mode == Mode::SignIn || mode == Mode::Restore ? EmailPattern::SignIn : EmailPattern::Strict);
    }

private:
    QRegularExpression m_strictEmail;
    QRegularExpression m_signInEmail;
};

// --- texts of failures ---

// The text key for the back end's error type, named by the entries of ApiErrorType; any type
// not listed (and UnknownError) gives "undefined_error".
template <class ApiErrorType>
[[nodiscard]] QString apiErrorTextKey(ApiErrorType type)
{
    using E = ApiErrorType;
    static constexpr std::array<std::pair<E, const char*>, 20> keys{{
        {E::UnknownError, "undefined_error"},
        {E::DeviceLogout, "logout_error"},
        {E::UserNotFound, "user_not_found"},
        {E::DeviceLimitReached, "error_device_limit_reached"},
        {E::EmptyPhoneOrEmail, "empty_phone"},
        {E::EmptyPassword, "error_empty_password"},
        {E::WrongPassword, "error_wrong_password"},
        {E::PhoneNumberLengthError, "invalid_phone_length"},
        {E::OldPasswordVerifyError, "old_pass_verify_error"},
        {E::TokenNotFound, "logout_error"},
        {E::DeviceNotFound, "logout_error"},
        {E::EmptyPhoneOrEmail2, "empty_phone_new"},
        {E::WeakPassword, "error_weak_password"},
        {E::SignInWasUsed, "error_login_was_used"},
        {E::IdfaExists, "error_idfa_exists"},
        {E::RequestTimeoutError, "error_request_timeout"},
        {E::HttpError, "http_error"},
        {E::CodeIsWrong, "code_is_wrong"},
        {E::TooManyAttempts, "too_many_attempts"},
        {E::InvalidOrExpiredToken, "invalid_or_expired_token"},
    }};
    for (const auto& [t, key] : keys) {
        if (t == type) {
            return QString::fromLatin1(key);
        }
    }
    return QStringLiteral("undefined_error");
}

// The text to show for a failure: for an Api failure whose detail is an ApiErrorType, the key
// of that type; the text a failure carries as its detail (a text::TextData); for a service that
// could not be reached (a transport failure or a time limit), "error_service_unreachable"; for
// every other failure "undefined_error".
template <class ApiErrorType>
[[nodiscard]] text::TextData errorMessage(const Error& error)
{
    if (error.kind == ErrorKind::Api) {
        if (const auto* type = error.detailAs<ApiErrorType>()) {
            return text::textResource(apiErrorTextKey(*type));
        }
    }
    if (const auto* words = error.detailAs<text::TextData>()) {
        return *words;
    }
    if (error.kind == ErrorKind::Network || error.kind == ErrorKind::Timeout) {
        return text::textResource(QStringLiteral("error_service_unreachable"));
    }
    return text::textResource(QStringLiteral("undefined_error"));
}

} // namespace tanvex::common::utils
