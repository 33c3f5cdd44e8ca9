#include "common/features/account/AccountApiHelper.h"

#include "common/core/coroutines/Delay.h"
#include "common/core/network/http/HttpRequest.h"
#include "common/core/utils/json/JsonReader.h"

#include <QUrl>

#include <array>
#include <limits>

namespace tanvex::common::account {
namespace {

constexpr qint64 kOwnTimeoutMs = 20000;

[[noreturn]] void throwMalformed(const char* key)
{
    throw ErrorException(
        Error(ErrorKind::Json, QStringLiteral("Unexpected JSON value under \"%1\"").arg(QLatin1String(key))));
}

// A member that must be a primitive when present (null counts); nullptr when absent.
const json::JsonValue* primitiveMember(const json::JsonValue& reply, const char* key)
{
    const json::JsonValue* v = reply.find(QString::fromLatin1(key));
    if (v && (v->isArray() || v->isObject())) {
        throwMalformed(key);
    }
    return v;
}

// A 32-bit integer from a JSON number or a text holding one; none otherwise.
std::optional<std::int32_t> int32Of(const json::JsonValue* v)
{
    if (!v || v->isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const qlonglong n = v->content().toLongLong(&ok);
    if (!ok || n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(n);
}

} // namespace

QString metricKey(ApiRequestType type)
{
    static constexpr std::array<const char*, 18>
        keys{"SIGN_IN_PHONE",     "ACTIVATE_PROMO_CODE",   "CHANGE_ACCOUNT",  "SIGN_IN_EMAIL",
             "CHANGE_EMAIL",      "CREATE_PHONE",          "CHANGE_PASSWORD", "GET_USER",
             "GET_USER_IDFA",     "GET_USER_AUTOREG",      "RESTORE_EMAIL",   "SEND_CODE",
             "RESTORE_PHONE",     "GENERATE_INVITE_CODE",  "LOGOUT",          "DELETE_DEVICE",
             "VERIFY_EMAIL_CODE", "RESTORE_EMAIL_PASSWORD"};
    return QString::fromLatin1(keys[static_cast<std::size_t>(type)]);
}

QString encodeData(const ApiParams& fields)
{
    QString text;
    for (const auto& [name, value] : fields) {
        if (!text.isEmpty()) {
            text += u'&';
        }
        text += name + u'=' + (value ? *value : QStringLiteral("null"));
    }
    return QString::fromLatin1(text.toUtf8().toBase64());
}

AccountApiHelper::AccountApiHelper(std::shared_ptr<network::ConnectivityManager> connectivity,
                                   std::shared_ptr<network::DomainsManager> domainsManager)
    : m_connectivity(std::move(connectivity)), m_domains(std::move(domainsManager))
{
}

QString AccountApiHelper::path(ApiType type, const QString& endpoint)
{
    return (type == ApiType::Auth ? QStringLiteral("rest/auth_v2") : QStringLiteral("rest/Sms")) + u'/' + endpoint;
}

std::int32_t AccountApiHelper::errorMessageToErrorCode(const std::optional<QString>& message)
{
    if (!message) {
        return -1;
    }
    if (message->startsWith(QLatin1String("Too many attempts"))) {
        return -3;
    }
    if (message->contains(QLatin1String("Invalid code"))) {
        return -2;
    }
    if (message->contains(QLatin1String("Invalid or expired reset token"))) {
        return -4;
    }
    if (message->contains(QLatin1String("User not found")) || message->contains(QLatin1String("find user"))) {
        return 13;
    }
    return -1;
}

std::optional<ApiError> AccountApiHelper::errorCodeRefusal(const json::JsonValue& reply)
{
    const std::optional<std::int32_t> code = int32Of(primitiveMember(reply, "error_code"));
    if (!code || *code == 0) {
        return std::nullopt;
    }
    return ApiError(*code);
}

std::optional<ApiError> AccountApiHelper::okRefusal(const json::JsonValue& reply)
{
    const json::JsonValue* ok = primitiveMember(reply, "ok");
    if (ok && !ok->isNull() && ok->content().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        return std::nullopt;
    }
    const json::JsonValue* message = primitiveMember(reply, "error_message");
    const json::JsonValue* attempts = primitiveMember(reply, "attempts_left");
    std::optional<QString> text;
    if (message && !message->isNull()) {
        text = message->content();
    }
    return ApiError(errorMessageToErrorCode(text), int32Of(attempts));
}

coroutines::Task<Result<AccountResponse>> AccountApiHelper::authApiCall(ApiType type, QString endpoint, ApiParams args)
{
    Result<Reply> r =
        co_await call(type, std::move(endpoint), std::move(args), false,
                      [](const QString& body, const json::JsonValue& tree) -> Result<Reply> {
                          if (auto refusal = errorCodeRefusal(tree)) {
                              if (Result<AccountResponse> decoded = json::fromJsonValue<AccountResponse>(tree)) {
                                  refusal->response = std::make_shared<const AccountResponse>(std::move(*decoded));
                              }
                              return failure(refusal->toError());
                          }
                          Q_UNUSED(body);
                          return Reply(std::make_shared<AccountResponse>(
                              valueOrThrow(json::fromJsonValue<AccountResponse>(tree))));
                      });
    if (!r) {
        co_return failure(std::move(r.error()));
    }
    co_return std::move(*std::static_pointer_cast<AccountResponse>(r->value));
}

coroutines::Task<Result<AccountApiHelper::Reply>> AccountApiHelper::call(ApiType type, QString endpoint, ApiParams args,
                                                                         bool ownTimeouts, Interpret interpret)
{
    if (m_connectivity) {
        m_connectivity->invalidate();
    }
    auto domains = m_domains;
    auto block = [args = std::move(args), ownTimeouts,
                  interpret = std::move(interpret)](network::HttpClient& client,
                                                    QString url) -> coroutines::Task<Result<Reply>> {
        network::HttpRequest request = network::HttpRequest::get(QUrl(url));
        for (const auto& [name, value] : args) {
            if (value) {
                request.addQueryParameter(name, *value);
            }
        }
        if (ownTimeouts) {
            request.timeouts = network::HttpTimeouts{kOwnTimeoutMs, kOwnTimeoutMs, kOwnTimeoutMs};
        }
        const network::HttpResponse response = co_await client.send(std::move(request));
        if (!response.isSuccess()) {
            throw ErrorException(Error(ErrorKind::Http,
                                       QStringLiteral("http error: ") + QString::number(response.status),
                                       response.status));
        }
        const QString body = response.text();
        const json::JsonValue tree = valueOrThrow(json::parse(QStringView(body)));
        if (!tree.isObject()) {
            throw ErrorException(Error(ErrorKind::Json, QStringLiteral("The reply is not a JSON object")));
        }
        co_return interpret(body, tree);
    };
    Result<Result<Reply>> outcome = co_await coroutines::runCatchingCancellable(
        domains->executeOnDomains(path(type, endpoint), false, std::move(block)));
    if (!outcome) {
        co_return failure(std::move(outcome.error()));
    }
    co_return std::move(*outcome);
}

} // namespace tanvex::common::account
