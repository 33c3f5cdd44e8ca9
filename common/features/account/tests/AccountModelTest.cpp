/*
 * Fixes the rules by which the service's JSON becomes the account model, and the small tables
 * around them: tiers, form modes, error codes and the encoding of request data. Most of the
 * account tests pass a JSON text through `decode` and look at what asModel() makes of it, so
 * parsing and mapping are checked together. The tests share no state and need neither an event
 * loop nor the fake service.
 */
#include "common/core/utils/AuthFormsChecker.h"
#include "common/core/utils/json/Json.h"
#include "common/features/account/AccountApiHelper.h"
#include "common/features/account/AccountResponse.h"
#include "common/features/account/ApiError.h"
#include "common/features/account/AuthMethod.h"
#include "common/features/account/AuthMode.h"

#include <gtest/gtest.h>

#include <limits>

namespace tanvex::common::account {
namespace {

// A text that does not parse fails the test but still returns a response, an empty one, because
// EXPECT cannot stop the caller from here.
AccountResponse decode(const char* json)
{
    auto r = json::fromJson<AccountResponse>(QByteArrayView(json));
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().message.toStdString());
    return r ? *r : AccountResponse{};
}

TEST(AccessTierTest, ParseScoreAndWhite)
{
    // The scores sit on the edges: 2 and the largest 32-bit value less one are Vip, while the
    // largest value itself is None, like the negative ones.
    const std::vector<std::pair<std::int32_t, AccessTier>>
        cases{{2, AccessTier::Vip},
              {2147483646, AccessTier::Vip},
              {std::numeric_limits<std::int32_t>::max(), AccessTier::None},
              {1, AccessTier::General},
              {0, AccessTier::HasAccount},
              {-1, AccessTier::None},
              {-5, AccessTier::None}};
    for (const auto& [score, tier] : cases) {
        EXPECT_EQ(parseScore(score), tier) << score;
    }
    // white() keeps None and gives General for the others tried here, so it lowers Vip but raises
    // HasAccount.
    EXPECT_EQ(white(AccessTier::None), AccessTier::None);
    EXPECT_EQ(white(AccessTier::Vip), AccessTier::General);
    EXPECT_EQ(white(AccessTier::HasAccount), AccessTier::General);
    EXPECT_EQ(tier(nullptr), AccessTier::None);
}

TEST(AuthModeTest, IdsAndAlternatives)
{
    // The alternatives are not pairs: the sample-mail sign-up leads to SignIn, but SignIn leads to
    // the plain SignUp. Restore has none.
    EXPECT_EQ(id(AuthMode::SignUpSampleMail), QStringLiteral("sign_up_sample_mail"));
    EXPECT_EQ(alternative(AuthMode::SignUpSampleMail), AuthMode::SignIn);
    EXPECT_EQ(alternative(AuthMode::SignIn), AuthMode::SignUp);
    EXPECT_EQ(alternative(AuthMode::Restore), std::nullopt);
    EXPECT_EQ(id(AuthMethod::Phone), QStringLiteral("phone"));
}

TEST(AccountModelTest, SubscriptionRecordsAndWhetherTheyAreActiveNow)
{
    // Ends in 2100 and 2000; the second only as the service's UTC text.
    const AccountModelPtr a = decode(R"({"user":{"email":"a@b.c"},
        "subscriptions":{"ok":true,"endAt":4102444800000,"createdAt":1700000000000},
        "subscriptions_vip":{"ok":true,"endAtUtc":"2000-01-01 00:00:00"}})")
                                  .asModel();
    ASSERT_TRUE(a && a->general && a->vip);
    EXPECT_EQ(a->general->createdAt, 1700000000000);
    // A creation time that the reply leaves out is 0, not an absent value.
    EXPECT_EQ(a->vip->createdAt, 0);
    // The text has no zone and is read as UTC: midnight on 1 January 2000 is 946684800 seconds,
    // kept in milliseconds.
    EXPECT_EQ(a->vip->end, 946684800000);
    EXPECT_TRUE(a->hasActiveGeneral());
    EXPECT_FALSE(a->hasActiveVip()); // ended

    const AccountModelPtr b = decode(R"({"user":{"email":"a@b.c"},"subscriptions":{"ok":false},
        "subscriptions_vip":{"ok":true}})")
                                  .asModel();
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->hasActiveGeneral()); // not active
    EXPECT_TRUE(b->hasActiveVip()); // no end: not ended
    // A block that the reply leaves out gives no subscription record at all.
    EXPECT_FALSE(decode(R"({"user":{"email":"a@b.c"}})").asModel()->general.has_value());
}

TEST(AccountModelTest, LoginsSampleMailAndRadius)
{
    const AccountResponse blanks = decode(R"({"user":{"email":"   ","phone":"123"}})");
    const AccountModelPtr a = blanks.asModel();
    ASSERT_TRUE(a);
    // The two logins differ for a blank email: the user record passes over the three spaces and
    // takes the phone "123", while the account's own login() returns the spaces as they came.
    EXPECT_EQ(a->user.login(), QStringLiteral("123"));
    EXPECT_EQ(a->login(), QStringLiteral("   "));
    EXPECT_TRUE(a->isRadiusCredsEmpty());
    // The reply names neither a score nor a subscription, and the tier still comes out as Vip.
    EXPECT_EQ(a->accessTier(), AccessTier::Vip);

    const QString domain = AccountModel::defaultSampleMailDomain();
    auto withMail = [&](const QString& mail) {
        AccountResponse r;
        r.user = UserResponse{};
        r.user->email = mail;
        return r.asModel()->isSampleMail();
    };
    // Text after the domain does not matter, but its case does: the same domain in capitals is not
    // a sample mail.
    EXPECT_TRUE(withMail(QStringLiteral("x@") + domain + QStringLiteral(".more")));
    EXPECT_FALSE(withMail(QStringLiteral("x@") + domain.toUpper()));

    const AccountModelPtr creds = decode(R"({"user":{},"login":"l","password":"p"})").asModel();
    EXPECT_FALSE(creds->isRadiusCredsEmpty());
    EXPECT_NE(blanks.asModel(), blanks.asModel()); // every mapping is a new object
}

TEST(AccountResponseTest, MappingRules)
{
    // Without a user in the reply there is no account, only a null model.
    EXPECT_EQ(decode("{}").asModel(), nullptr);
    // The parameter is there even when the reply says nothing of a violation. When there is one,
    // it wins over the user's own metricParams: "x" becomes "true".
    EXPECT_EQ(decode("{}").metricParams().value(QStringLiteral("isBanned")), QStringLiteral("false"));
    EXPECT_EQ(decode(R"({"violation":true,"user":{"metricParams":{"isBanned":"x"}}})")
                  .metricParams()
                  .value(QStringLiteral("isBanned")),
              QStringLiteral("true"));

    // The service may send the code as a number; the model keeps it as text.
    EXPECT_EQ(decode(R"({"user":{},"invite_code":123456})").asModel()->inviteCode, QStringLiteral("123456"));
    // The separate code wins as soon as it is present, even when empty, so the 1 beside it is not
    // used.
    EXPECT_EQ(decode(R"({"user":{},"invite_code":1,"invite_code_separate":""})").asModel()->inviteCode, QString());

    // An empty token counts as missing for the account, which takes the user's aToken "u" instead.
    // The user record's token has no such fallback and stays empty.
    const AccountModelPtr emptyToken = decode(R"({"token":"","user":{"aToken":"u"}})").asModel();
    EXPECT_EQ(emptyToken->token, QStringLiteral("u"));
    EXPECT_EQ(emptyToken->user.token, QString());
    EXPECT_EQ(decode(R"({"user":{}})").asModel()->token, QString());

    // Fields a device entry lacks become empty texts, and a missing sign-out status means still
    // signed in.
    const AccountModelPtr device = decode(R"({"user":{},"devices":[{"deviceName":"n"}]})").asModel();
    ASSERT_EQ(device->devices.size(), 1);
    EXPECT_EQ(device->devices[0], (AccountModel::DeviceModel{QString(), QString(), QStringLiteral("n"), false}));
}

TEST(AccountResponseTest, PersonalServers)
{
    struct Case {
        const char* plan;
        std::int32_t tier;
    };
    // The tier is made of the plan's digits put together: "vip2" gives 2 and "a2b0" gives 20. A
    // plan without digits gives 1, and so does 123456789012, which does not fit in 32 bits.
    for (const Case& c : {Case{"vip2", 2}, Case{"a2b0", 20}, Case{"none", 1}, Case{"123456789012", 1}}) {
        const ServerPurchaseResponse s{QStringLiteral("DE"), QString::fromLatin1(c.plan),
                                       QStringLiteral("2024-01-02 03:04:05")};
        EXPECT_EQ(s.asModel().tier, c.tier) << c.plan;
    }
    const ServerPurchaseResponse good{QStringLiteral("DE"), QStringLiteral("1"), QStringLiteral("2024-01-02 03:04:05")};
    EXPECT_EQ(good.asModel().endAt, 1704164645000);
    // A malformed end date makes only that server's end absent.
    const AccountModelPtr a = decode(R"({"user":{},"personal_servers":[
        {"country_code":"DE","plan_type":"1","endAtUtc":"2024-01-02 03:04:05Z"},
        {"country_code":"US","plan_type":"2","endAtUtc":"2024-01-02 03:04:05"}]})")
                                  .asModel();
    ASSERT_EQ(a->personalServers.size(), 2);
    // The closing "Z" is what makes the first server's date malformed; the second has the same
    // date without it.
    EXPECT_EQ(a->personalServers[0].endAt, std::nullopt);
    EXPECT_EQ(a->personalServers[1].endAt, 1704164645000);
    // An entry without its plan and end date fails the whole reply, while a malformed date costs
    // only one value.
    EXPECT_FALSE(json::fromJson<AccountResponse>(QByteArrayView(R"({"personal_servers":[{"country_code":"DE"}]})")));
}

TEST(AccountResponseTest, JsonRoundTrip)
{
    const AccountResponse r = decode(R"({"token":"t","user":{"email":"e","tempPwd":"p"},"devices":[{"aToken":"d",
        "logout_status":true}],"personal_servers":[{"country_code":"DE","plan_type":"1","endAtUtc":"2024-01-02 03:04:05"}],
        "unknown":1})");
    const QString text = json::toJsonString(r);
    // Reading the written text again has to give an equal response, so no field that was read may
    // be lost in writing. The key "unknown" is passed over without an error.
    EXPECT_EQ(decode(text.toUtf8().constData()), r);
    EXPECT_TRUE(text.contains(QStringLiteral("\"violation\":false")));
}

TEST(ApiErrorTest, CodesTypesAndMessages)
{
    const ApiError notFound(13);
    EXPECT_EQ(notFound.errorType, ApiErrorType::UserNotFound);
    EXPECT_TRUE(notFound.isLogoutError);
    // A code that is not in the table keeps its number, so the message can still name it, and does
    // not sign the user out.
    const ApiError unknown(99);
    EXPECT_EQ(unknown.errorType, ApiErrorType::UnknownError);
    EXPECT_FALSE(unknown.isLogoutError);
    EXPECT_EQ(unknown.message(), QStringLiteral("Api error, code: 99"));
    EXPECT_EQ(errorCode(ApiErrorType::DeviceLimitReached), 14);
    EXPECT_EQ(id(ApiErrorType::SignInWasUsed), QStringLiteral("login_was_used"));
    // The reverse of a code found from a message's text: the test below maps "Invalid or expired
    // reset token" to -4.
    EXPECT_EQ(fromCode(-4), ApiErrorType::InvalidOrExpiredToken);

    // The failure texts find the type inside the ApiError.
    const Error e = ApiError(23).toError();
    EXPECT_EQ(apiErrorOf(e)->errorCode, 23);
    EXPECT_EQ(utils::errorMessage<ApiErrorType>(e), text::textResource(QStringLiteral("error_wrong_password")));
}

TEST(ApiErrorTest, MessageToErrorCode)
{
    // Known phrases are found inside a longer message, as in "Sorry: Invalid code". A missing or
    // unknown message gives -1, and "could not find user" gives 13, the same code the service uses
    // for an unknown user.
    const std::vector<std::pair<std::optional<QString>, std::int32_t>>
        cases{{std::nullopt, -1},
              {QStringLiteral("Too many attempts, request a new code"), -3},
              {QStringLiteral("too many attempts"), -1},
              {QStringLiteral("Sorry: Invalid code"), -2},
              {QStringLiteral("Invalid or expired reset token"), -4},
              {QStringLiteral("We could not find user"), 13},
              {QStringLiteral("Password is too weak"), -1}};
    for (const auto& [message, code] : cases) {
        EXPECT_EQ(AccountApiHelper::errorMessageToErrorCode(message), code)
            << message.value_or(QStringLiteral("none")).toStdString();
    }
}

TEST(ApiErrorTest, RefusalRules)
{
    auto tree = [](const char* text) { return *json::parse(QByteArrayView(text)); };
    // Zero means no refusal, as a number or as text, and so do null and a missing key.
    for (const char* ok : {R"({"error_code":0})", R"({"error_code":"0"})", R"({"error_code":null})", "{}"}) {
        EXPECT_FALSE(AccountApiHelper::errorCodeRefusal(tree(ok))) << ok;
    }
    EXPECT_EQ(AccountApiHelper::errorCodeRefusal(tree(R"({"error_code":"13"})"))->errorType,
              ApiErrorType::UserNotFound);
    // A code that is neither number nor text throws; it is not taken for a success.
    EXPECT_THROW((void)AccountApiHelper::errorCodeRefusal(tree(R"({"error_code":{}})")), ErrorException);

    EXPECT_FALSE(AccountApiHelper::okRefusal(tree(R"({"ok":"TRUE"})")));
    // A reply without "ok" is a refusal. With no message to go by its code is -1, and the attempts
    // left are carried along.
    const auto refusal = AccountApiHelper::okRefusal(tree(R"({"attempts_left":2})"));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->errorCode, -1);
    EXPECT_EQ(refusal->attemptsLeft, 2);
}

TEST(DataEncodingTest, UnescapedPairsInBase64)
{
    // The values go in as they are, so the "&" and "=" of "a&b=c" look like separators in the
    // joined text, and an absent value is written as the word null. Base64 is applied once, over
    // the whole text.
    const QString data =
        encodeData({{QStringLiteral("email"), QStringLiteral("a&b=c")}, {QStringLiteral("x"), std::nullopt}});
    EXPECT_EQ(QByteArray::fromBase64(data.toLatin1()), QByteArray("email=a&b=c&x=null"));
}

} // namespace
} // namespace tanvex::common::account
