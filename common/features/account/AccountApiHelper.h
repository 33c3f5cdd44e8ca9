#pragma once

#include "common/core/coroutines/Task.h"
#include "common/core/network/connectivity/ConnectivityManager.h"
#include "common/core/network/domains/DomainsManager.h"
#include "common/core/result/Error.h"
#include "common/core/utils/json/Json.h"
#include "common/features/account/AccountResponse.h"
#include "common/features/account/ApiError.h"

#include <QList>
#include <QString>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tanvex::common::account {

// The kind of an account request, as the account metrics report it.
enum class ApiRequestType {
    SignInPhone,
    ActivatePromoCode,
    ChangeAccount,
    SignInEmail,
    UpdateEmail,
    UpdatePhone,
    UpdatePassword,
    FetchUser,
    FetchUserIdfa,
    FetchUserAutoreg,
    RecoverEmail,
    RecoverPhoneCode,
    RecoverPhonePassword,
    GenerateInviteCode,
    SignOut,
    RemoveDevice,
    RecoverEmailVerifyCode,
    RecoverEmailSetPassword,
};

// "SIGN_IN_PHONE", ...
[[nodiscard]] QString metricKey(ApiRequestType type);

// Ordered (name, value) pairs; a value of none is not sent (call arguments) or written as "null"
// (fields of "data").
using ApiParams = QList<std::pair<QString, std::optional<QString>>>;

// The "data" value: the fields as name=value joined with "&" (no escaping), UTF-8, standard
// Base64 with padding.
[[nodiscard]] QString encodeData(const ApiParams& fields);

// The one gateway to the back end's account and SMS methods: every argument travels as a
// percent-encoded query parameter of a GET on the API domains, tried in order. Requests carry
// credentials, so nothing of a request (address, query) is ever logged or put into an error.
class AccountApiHelper {
public:
    enum class ApiType { Auth, Sms };

    // A decoded reply record of the call style's type.
    struct Reply {
        explicit Reply(std::shared_ptr<void> v) : value(std::move(v)) {}
        std::shared_ptr<void> value;
    };

    AccountApiHelper(std::shared_ptr<network::ConnectivityManager> connectivity,
                     std::shared_ptr<network::DomainsManager> domainsManager);
    virtual ~AccountApiHelper() = default;

    // "rest/auth_v2/<endpoint>" or "rest/Sms/<endpoint>".
    [[nodiscard]] static QString path(ApiType type, const QString& endpoint);

    // A non-zero "error_code" is a refusal (ApiError with the decoded record, when it decodes).
    coroutines::Task<Result<AccountResponse>> authApiCall(ApiType type, QString endpoint, ApiParams args);

    // The same "error_code" rule for any record; 20 s time-outs.
    template <class T>
    coroutines::Task<Result<T>> customAuthApiCall(ApiType type, QString endpoint, ApiParams args)
    {
        Result<Reply> r =
            co_await call(type, std::move(endpoint), std::move(args), true,
                          [](const QString& body, const json::JsonValue& tree) -> Result<Reply> {
                              if (auto refusal = errorCodeRefusal(tree)) {
                                  return failure(refusal->toError());
                              }
                              return Reply(std::make_shared<T>(valueOrThrow(json::fromJson<T>(QStringView(body)))));
                          });
        if (!r) {
            co_return failure(std::move(r.error()));
        }
        co_return std::move(*std::static_pointer_cast<T>(r->value));
    }

    // Success when "ok" is true (or "true" in any case); otherwise a refusal built from
    // "error_message" and "attempts_left". 20 s time-outs.
    template <class T>
    coroutines::Task<Result<T>> okBasedApiCall(ApiType type, QString endpoint, ApiParams args)
    {
        Result<Reply> r =
            co_await call(type, std::move(endpoint), std::move(args), true,
                          [](const QString& body, const json::JsonValue& tree) -> Result<Reply> {
                              if (auto refusal = okRefusal(tree)) {
                                  return failure(refusal->toError());
                              }
                              return Reply(std::make_shared<T>(valueOrThrow(json::fromJson<T>(QStringView(body)))));
                          });
        if (!r) {
            co_return failure(std::move(r.error()));
        }
        co_return std::move(*std::static_pointer_cast<T>(r->value));
    }

    // The error code of a back-end message: -3 "Too many attempts...", -2 "Invalid code",
    // -4 "Invalid or expired reset token", 13 "User not found"/"find user", else -1.
    [[nodiscard]] static std::int32_t errorMessageToErrorCode(const std::optional<QString>& message);

    // The refusal of a reply object by its "error_code"; throws for a non-primitive one.
    [[nodiscard]] static std::optional<ApiError> errorCodeRefusal(const json::JsonValue& reply);
    // The refusal of an "ok"-based reply; throws for non-primitive members.
    [[nodiscard]] static std::optional<ApiError> okRefusal(const json::JsonValue& reply);

private:
    using Interpret = std::function<Result<Reply>(const QString& body, const json::JsonValue& tree)>;
    coroutines::Task<Result<Reply>> call(ApiType type, QString endpoint, ApiParams args, bool ownTimeouts,
                                         Interpret interpret);

    std::shared_ptr<network::ConnectivityManager> m_connectivity;
    std::shared_ptr<network::DomainsManager> m_domains;
};

} // namespace tanvex::common::account
