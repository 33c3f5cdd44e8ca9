#include "common/features/account/ApiError.h"

#include <array>

namespace tanvex::common::account {
namespace {

struct TypeInfo {
    ApiErrorType type;
    const char* id;
    std::int32_t code;
    const char* textKey;
};

constexpr std::array<TypeInfo, 20> kTypes{{
    {ApiErrorType::UnknownError, "unknown_error", -1, "undefined_error"},
    {ApiErrorType::DeviceLogout, "device_logout", 11, "logout_error"},
    {ApiErrorType::UserNotFound, "user_not_found", 13, "user_not_found"},
    {ApiErrorType::DeviceLimitReached, "device_limit_reached", 14, "error_device_limit_reached"},
    {ApiErrorType::EmptyPhoneOrEmail, "empty_phone_or_email", 21, "empty_phone"},
    {ApiErrorType::EmptyPassword, "empty_password", 22, "error_empty_password"},
    {ApiErrorType::WrongPassword, "wrong_password", 23, "error_wrong_password"},
    {ApiErrorType::PhoneNumberLengthError, "phone_number_length_error", 42, "invalid_phone_length"},
    {ApiErrorType::OldPasswordVerifyError, "old_password_verify_error", 43, "old_pass_verify_error"},
    {ApiErrorType::TokenNotFound, "token_not_found", 52, "logout_error"},
    {ApiErrorType::DeviceNotFound, "device_not_found", 53, "logout_error"},
    {ApiErrorType::EmptyPhoneOrEmail2, "empty_phone_or_email_2", 61, "empty_phone_new"},
    {ApiErrorType::WeakPassword, "weak_password", 63, "error_weak_password"},
    {ApiErrorType::SignInWasUsed, "login_was_used", 64, "error_login_was_used"},
    {ApiErrorType::IdfaExists, "idfa_exists", 74, "error_idfa_exists"},
    {ApiErrorType::RequestTimeoutError, "request_timeout_error", 92, "error_request_timeout"},
    {ApiErrorType::HttpError, "http_error", 93, "http_error"},
    {ApiErrorType::CodeIsWrong, "code_is_wrong", -2, "code_is_wrong"},
    {ApiErrorType::TooManyAttempts, "too_many_attempts", -3, "too_many_attempts"},
    {ApiErrorType::InvalidOrExpiredToken, "invalid_or_expired_token", -4, "invalid_or_expired_token"},
}};

const TypeInfo& info(ApiErrorType type)
{
    return kTypes[static_cast<std::size_t>(type)];
}

} // namespace

QString id(ApiErrorType type)
{
    return QString::fromLatin1(info(type).id);
}

std::int32_t errorCode(ApiErrorType type)
{
    return info(type).code;
}

text::TextData errorText(ApiErrorType type)
{
    return text::textResource(QString::fromLatin1(info(type).textKey));
}

ApiErrorType fromCode(std::int32_t code)
{
    for (const TypeInfo& t : kTypes) {
        if (t.code == code) {
            return t.type;
        }
    }
    return ApiErrorType::UnknownError;
}

bool isLogoutError(ApiErrorType type)
{
    return type == ApiErrorType::UserNotFound || type == ApiErrorType::DeviceLogout ||
           type == ApiErrorType::DeviceNotFound || type == ApiErrorType::TokenNotFound;
}

ApiError::ApiError(std::int32_t code, std::optional<std::int32_t> attempts, std::shared_ptr<const AccountResponse> r)
    : errorCode(code),
      attemptsLeft(attempts),
      response(std::move(r)),
      errorType(fromCode(code)),
      isLogoutError(account::isLogoutError(errorType))
{
}

QString ApiError::message() const
{
    return QStringLiteral("Api error, code: ") + QString::number(errorCode);
}

Error ApiError::toError() const
{
    return Error(ErrorKind::Api, message(), errorCode, *this);
}

} // namespace tanvex::common::account
