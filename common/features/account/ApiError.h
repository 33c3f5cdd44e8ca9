#pragma once

#include "common/core/result/Error.h"
#include "common/core/text/TextData.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace tanvex::common::account {

struct AccountResponse;

// The back end's error codes.
enum class ApiErrorType {
    UnknownError,
    DeviceLogout,
    UserNotFound,
    DeviceLimitReached,
    EmptyPhoneOrEmail,
    EmptyPassword,
    WrongPassword,
    PhoneNumberLengthError,
    OldPasswordVerifyError,
    TokenNotFound,
    DeviceNotFound,
    EmptyPhoneOrEmail2,
    WeakPassword,
    SignInWasUsed,
    IdfaExists,
    RequestTimeoutError,
    HttpError,
    CodeIsWrong,
    TooManyAttempts,
    InvalidOrExpiredToken,
};

// "unknown_error", "device_logout", ...
[[nodiscard]] QString id(ApiErrorType type);
// -1, 11, 13, 14, ...
[[nodiscard]] std::int32_t errorCode(ApiErrorType type);
// The text resource of the type's message ("undefined_error", "logout_error", ...).
[[nodiscard]] text::TextData errorText(ApiErrorType type);
// The first type with that code; UnknownError when none has it.
[[nodiscard]] ApiErrorType fromCode(std::int32_t code);
// UserNotFound, DeviceLogout, DeviceNotFound or TokenNotFound.
[[nodiscard]] bool isLogoutError(ApiErrorType type);

// A refusal the back end reported inside a reply. Travels as the detail of an Error of kind
// Api (see toError); Error::detailAs<ApiErrorType>() also finds its type.
struct ApiError {
    ApiError(std::int32_t code, std::optional<std::int32_t> attemptsLeft = std::nullopt,
             std::shared_ptr<const AccountResponse> response = nullptr);

    std::int32_t errorCode;
    std::optional<std::int32_t> attemptsLeft;
    // The account record of the refusing reply, when it decoded.
    std::shared_ptr<const AccountResponse> response;
    ApiErrorType errorType;
    bool isLogoutError;

    // "Api error, code: <errorCode>".
    [[nodiscard]] QString message() const;
    // An Error of kind Api, code errorCode, with this ApiError as detail.
    [[nodiscard]] Error toError() const;
};

// The ApiError an Error carries; nullptr for every other error.
[[nodiscard]] inline const ApiError* apiErrorOf(const Error& error)
{
    return error.kind == ErrorKind::Api ? std::any_cast<ApiError>(&error.detail) : nullptr;
}

} // namespace tanvex::common::account

namespace tanvex::common {

// Readers of the error type (the failure texts) find it inside an ApiError as well.
template <>
[[nodiscard]] inline const account::ApiErrorType* Error::detailAs<account::ApiErrorType>() const
{
    if (const auto* api = std::any_cast<account::ApiError>(&detail)) {
        return &api->errorType;
    }
    return std::any_cast<account::ApiErrorType>(&detail);
}

} // namespace tanvex::common
