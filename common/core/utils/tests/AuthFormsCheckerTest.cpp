/*
 * Pins the rules that turn form input and service failures into texts for the user. Field checks
 * take an ordered list of id and text pairs and return the offending ids with an error each, in
 * the same order; the email pattern is given directly or follows from the form's mode. Each form
 * error has an id that doubles as its text key. errorMessage picks a text from the words an error
 * carries, its API type or its kind. The mode and API enums are declared here, so the functions
 * that take them must be templates.
 */
#include "common/core/utils/AuthFormsChecker.h"
#include "tests/support/CaseText.h"

#include <gtest/gtest.h>

using namespace tanvex::common;
using namespace tanvex::common::utils;

namespace {

// The account layer's form modes and error types, as far as the checks name them.
enum class AuthMode { SignIn, SignUp, SignUpSampleMail, Restore, ConfirmCode, SetNewPassword, Change, ChangePassword };
// SomethingNew plays a type the mapping does not know; it must fall back to the undefined error.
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
    SomethingNew,
};

// One field with its text and the verdict; an empty expected means the text is accepted.
struct FieldCase {
    const char* name;
    QString field;
    QString text;
    EmailPattern pattern;
    std::optional<AuthFormError> expected;
};

// Lets GoogleTest show the field id and the text of a failing case in readable form.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.field.toStdString() << " ";
    ::tanvex::test::printText(c.text, os);
}

class FieldRuleTest : public ::testing::TestWithParam<FieldCase> {};

// The form holds a single field, so at most one error may come back. A text that breaks several
// rules thus also shows which rule is asked first.
TEST_P(FieldRuleTest, OneFieldOneVerdict)
{
    const auto& c = GetParam();
    const FormErrors errors = AuthFormsChecker().checkFields({{c.field, c.text}}, c.pattern);
    if (!c.expected) {
        // The streamed part is evaluated only when the expectation fails, that is when the list
        // has an entry, so first() is not called on an empty list.
        EXPECT_TRUE(errors.isEmpty()) << id(errors.first().second).toStdString();
    } else {
        // Must be an ASSERT: with no error returned, the first() calls below would read an empty
        // list.
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first().first, c.field);
        EXPECT_EQ(errors.first().second, *c.expected) << id(errors.first().second).toStdString();
    }
}

// 63 characters is the longest label DNS allows; the strict pattern must accept it as the last
// label, while the sign-in pattern already refuses the 27 letters below.
const QString kLabel63 = QString(63, QLatin1Char('a'));
const QString kLabel27 = QString(27, QLatin1Char('b'));

// Where two rules could apply, the cases fix their order: "ab de" has five characters and a blank
// and is reported as short, while "abc de" has six and is reported for the blank. A tab does not
// count as a blank. The phone cases with a letter, a plus sign or Arabic-Indic digits are eleven
// characters long, so length cannot be what refuses them. A code of blanks counts as empty, but
// one digit is enough. A confirmation with no password field beside it is a mismatch, and a promo
// code may be empty.
INSTANTIATE_TEST_SUITE_P(
    Rules, FieldRuleTest,
    ::testing::Values(
        FieldCase{"PhoneEmpty", PHONE_ID, "", EmailPattern::Strict, AuthFormError::PhoneEmpty},
        FieldCase{"PhoneTenDigits", PHONE_ID, "1234567890", EmailPattern::Strict, AuthFormError::PhoneShort},
        FieldCase{"PhoneElevenDigits", PHONE_ID, "13800138000", EmailPattern::Strict, std::nullopt},
        FieldCase{"PhoneTwelveDigits", PHONE_ID, "138001380001", EmailPattern::Strict, AuthFormError::PhoneLong},
        FieldCase{"PhoneTrailingLetter", PHONE_ID, "1380013800a", EmailPattern::Strict, AuthFormError::PhoneSpecChars},
        FieldCase{"PhonePlus", PHONE_ID, "+1380013800", EmailPattern::Strict, AuthFormError::PhoneSpecChars},
        FieldCase{"PhoneArabicIndicDigits", PHONE_ID, QString::fromUtf8("١٣٨٠٠١٣٨٠٠٠"), EmailPattern::Strict,
                  AuthFormError::PhoneSpecChars},
        FieldCase{"EmailEmpty", EMAIL_ID, "", EmailPattern::SignIn, AuthFormError::EmailEmpty},
        FieldCase{"EmailDoubleDotSignIn", EMAIL_ID, "a..b@mail.com", EmailPattern::SignIn, std::nullopt},
        FieldCase{"EmailDoubleDotStrict", EMAIL_ID, "a..b@mail.com", EmailPattern::Strict,
                  AuthFormError::EmailInvalidFormat},
        FieldCase{"EmailSingleDotsSignIn", EMAIL_ID, "first.last@mail.co", EmailPattern::SignIn, std::nullopt},
        FieldCase{"EmailSingleDotsStrict", EMAIL_ID, "first.last@mail.co", EmailPattern::Strict, std::nullopt},
        FieldCase{"EmailNoDotSignIn", EMAIL_ID, "user@localhost", EmailPattern::SignIn,
                  AuthFormError::EmailInvalidFormat},
        FieldCase{"EmailNoDotStrict", EMAIL_ID, "user@localhost", EmailPattern::Strict,
                  AuthFormError::EmailInvalidFormat},
        FieldCase{"EmailLongLastLabelSignIn", EMAIL_ID, "u@mail." + kLabel27, EmailPattern::SignIn,
                  AuthFormError::EmailInvalidFormat},
        FieldCase{"EmailLongLastLabelStrict", EMAIL_ID, "u@mail." + kLabel63, EmailPattern::Strict, std::nullopt},
        FieldCase{"EmailTrailingTextIsNoFullMatch", EMAIL_ID, "u@mail.com extra", EmailPattern::SignIn,
                  AuthFormError::EmailInvalidFormat},
        FieldCase{"PasswordEmpty", PASSWORD_ID, "", EmailPattern::Strict, AuthFormError::PasswordEmpty},
        FieldCase{"PasswordFiveLetters", PASSWORD_ID, "abcde", EmailPattern::Strict, AuthFormError::PasswordShort},
        FieldCase{"PasswordSixWithBlank", PASSWORD_ID, "abc de", EmailPattern::Strict,
                  AuthFormError::PasswordWhitespaces},
        FieldCase{"PasswordFiveWithBlank", PASSWORD_ID, "ab de", EmailPattern::Strict, AuthFormError::PasswordShort},
        FieldCase{"Password33", PASSWORD_ID, QString(33, QLatin1Char('x')), EmailPattern::Strict,
                  AuthFormError::PasswordLong},
        FieldCase{"Password32", PASSWORD_ID, QString(32, QLatin1Char('x')), EmailPattern::Strict, std::nullopt},
        FieldCase{"PasswordWithTab", PASSWORD_ID, "abc\tde", EmailPattern::Strict, std::nullopt},
        FieldCase{"OldPasswordSameRule", OLD_PASSWORD_ID, "abc", EmailPattern::Strict, AuthFormError::PasswordShort},
        FieldCase{"ConfirmEmpty", CONFIRM_PASSWORD_ID, "", EmailPattern::Strict, AuthFormError::ConfirmPasswordEmpty},
        FieldCase{"ConfirmWithoutPassword", CONFIRM_PASSWORD_ID, "secret1", EmailPattern::Strict,
                  AuthFormError::ConfirmPasswordNoMatch},
        FieldCase{"CodeBlanks", CODE_ID, "   ", EmailPattern::Strict, AuthFormError::CodeEmpty},
        FieldCase{"CodeOneDigit", CODE_ID, "7", EmailPattern::Strict, std::nullopt},
        FieldCase{"PromoCodeUnchecked", PROMO_CODE_ID, "", EmailPattern::Strict, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The confirmation is judged against the password field of the same form, so the two have to be
// passed together.
TEST(AuthFormsCheckerTest, ConfirmationComparesWithThePasswordCaseSensitively)
{
    const AuthFormsChecker checker;
    EXPECT_TRUE(checker.checkFields({{PASSWORD_ID, "Secret1"}, {CONFIRM_PASSWORD_ID, "Secret1"}}, EmailPattern::Strict)
                    .isEmpty());
    // Here the confirmation comes first, so the checker has to search the whole form for the
    // password and not just the fields already visited. The texts differ in one capital letter,
    // which is enough for a mismatch; the password itself is valid and adds no error.
    const FormErrors errors =
        checker.checkFields({{CONFIRM_PASSWORD_ID, "secret1"}, {PASSWORD_ID, "Secret1"}}, EmailPattern::Strict);
    EXPECT_EQ(errors, (FormErrors{{CONFIRM_PASSWORD_ID, AuthFormError::ConfirmPasswordNoMatch}}));
}

TEST(AuthFormsCheckerTest, ErrorsKeepTheFieldOrderAndTheModeChoosesThePattern)
{
    const AuthFormsChecker checker;
    // Each field breaks one rule under the strict pattern. Only the email depends on the pattern:
    // its double dot passes the sign-in one.
    const FormFields fields{{EMAIL_ID, "a..b@mail.com"}, {PHONE_ID, ""}, {PASSWORD_ID, "abc"}};
    // Sign-up uses the strict pattern, so all three fields are reported, in the order they were
    // passed.
    EXPECT_EQ(checker.checkFields(fields, AuthMode::SignUp), (FormErrors{{EMAIL_ID, AuthFormError::EmailInvalidFormat},
                                                                         {PHONE_ID, AuthFormError::PhoneEmpty},
                                                                         {PASSWORD_ID, AuthFormError::PasswordShort}}));
    // Signing in and restoring accept the double dot, which leaves two errors, the empty phone and
    // the short password. Switching either mode to the strict pattern would raise the count to
    // three.
    for (AuthMode lenient : {AuthMode::SignIn, AuthMode::Restore}) {
        EXPECT_EQ(checker.checkFields(fields, lenient).size(), 2);
    }
}

// An id is not just a label: message() looks the text up under the same string, so renaming an id
// without its text entry would break the message shown.
TEST(AuthFormErrorTest, IdsAreTheTextKeysOfTheCommonResolver)
{
    const std::vector<std::pair<AuthFormError, const char*>> ids{
        {AuthFormError::PhoneEmpty, "phone_empty"},
        {AuthFormError::PhoneShort, "phone_short"},
        {AuthFormError::PhoneLong, "phone_long"},
        {AuthFormError::PhoneSpecChars, "phone_spec_chars"},
        {AuthFormError::PasswordEmpty, "password_empty"},
        {AuthFormError::PasswordShort, "password_short"},
        {AuthFormError::PasswordLong, "password_long"},
        {AuthFormError::PasswordWhitespaces, "password_whitespaces"},
        {AuthFormError::ConfirmPasswordEmpty, "confirm_password_empty"},
        {AuthFormError::ConfirmPasswordNoMatch, "confirm_password_no_match"},
        {AuthFormError::EmailEmpty, "email_empty"},
        {AuthFormError::EmailInvalidFormat, "email_invalid_format"},
        {AuthFormError::CodeEmpty, "code_empty"},
    };
    // Checks both directions of use for each error: the bare id, and the text resource built from
    // it with the "common" resolver.
    for (const auto& [error, key] : ids) {
        EXPECT_EQ(id(error), QString::fromLatin1(key));
        EXPECT_EQ(message(error), text::TextData(text::TextResource{key, "common"}));
    }
}

// The choice goes from the specific to the general: words carried by the error, then its API type,
// then its kind, with the undefined error as the last resort.
TEST(ErrorMessageTest, ApiErrorTypesMapToTheirKeysAndEverythingElseIsUndefined)
{
    // The mapping is not one to one. DeviceLogout, TokenNotFound and DeviceNotFound share
    // "logout_error", so the key does not tell which of them occurred; UnknownError and
    // SomethingNew share "undefined_error".
    const std::vector<std::pair<ApiErrorType, const char*>> keys{
        {ApiErrorType::UnknownError, "undefined_error"},
        {ApiErrorType::DeviceLogout, "logout_error"},
        {ApiErrorType::UserNotFound, "user_not_found"},
        {ApiErrorType::DeviceLimitReached, "error_device_limit_reached"},
        {ApiErrorType::EmptyPhoneOrEmail, "empty_phone"},
        {ApiErrorType::EmptyPassword, "error_empty_password"},
        {ApiErrorType::WrongPassword, "error_wrong_password"},
        {ApiErrorType::PhoneNumberLengthError, "invalid_phone_length"},
        {ApiErrorType::OldPasswordVerifyError, "old_pass_verify_error"},
        {ApiErrorType::TokenNotFound, "logout_error"},
        {ApiErrorType::DeviceNotFound, "logout_error"},
        {ApiErrorType::EmptyPhoneOrEmail2, "empty_phone_new"},
        {ApiErrorType::WeakPassword, "error_weak_password"},
        {ApiErrorType::SignInWasUsed, "error_login_was_used"},
        {ApiErrorType::IdfaExists, "error_idfa_exists"},
        {ApiErrorType::RequestTimeoutError, "error_request_timeout"},
        {ApiErrorType::HttpError, "http_error"},
        {ApiErrorType::CodeIsWrong, "code_is_wrong"},
        {ApiErrorType::TooManyAttempts, "too_many_attempts"},
        {ApiErrorType::InvalidOrExpiredToken, "invalid_or_expired_token"},
        {ApiErrorType::SomethingNew, "undefined_error"},
    };
    for (const auto& [type, key] : keys) {
        // The type travels inside the error as its fourth argument, and errorMessage is told by
        // its template argument which enum to look for. The message "refused" must not reach the
        // user: the expected text depends on the type alone.
        const Error api(ErrorKind::Api, QStringLiteral("refused"), 0, type);
        EXPECT_EQ(errorMessage<ApiErrorType>(api), text::textResource(QString::fromLatin1(key))) << key;
    }
    // A service that could not be reached said "Please contact support for help".
    for (const ErrorKind unreachable : {ErrorKind::Timeout, ErrorKind::Network}) {
        // These errors carry no API type, so the kind decides, and a timeout reads the same as a
        // lost network.
        EXPECT_EQ(errorMessage<ApiErrorType>(Error(unreachable, QStringLiteral("late"))),
                  text::textResource(QStringLiteral("error_service_unreachable")));
    }
    // Neither a type nor a kind with a text of its own, so the fallback applies.
    EXPECT_EQ(errorMessage<ApiErrorType>(Error(ErrorKind::Unexpected, QStringLiteral("odd"))),
              text::textResource(QStringLiteral("undefined_error")));
    // A failure that carries its words is told by them.
    Error worded(ErrorKind::Io, QStringLiteral("locked"), 2, text::textResource(QStringLiteral("keychain_locked")));
    // The fourth argument is a text here instead of an API type. It is returned as it is, ahead of
    // anything the Io kind might give.
    EXPECT_EQ(errorMessage<ApiErrorType>(worded), text::textResource(QStringLiteral("keychain_locked")));
}

} // namespace
