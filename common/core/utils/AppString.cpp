/*
 * Keeps one constant table with a row per AppString entry, holding its key and its English text,
 * and answers lookups on it. A row is found by the enumerator's numeric value, so the rows have to
 * stand in the order in which the enum declares its entries. textResource hands out a key with a
 * resolver id instead of a text, while the English texts leave through testStrings. The two
 * collections are built from the table on first use and then kept until the program ends.
 */
#include "common/core/utils/AppString.h"

namespace tanvex::common {

namespace {

// One table row. A new entry needs an enumerator, a row at the same position and a higher
// kAppStringCount. The static_assert after the table stops the build when the number of rows and
// the constant differ, but it doesn't compare the order: two swapped rows would compile, and each
// entry would get the other's key.
struct Entry {
    // Repeats the enumerator that the row's position already implies. entryOf doesn't read it, but
    // allAppStrings and testStrings do, so a misplaced row would make them disagree with key().
    AppString entry;
    // Has to be ASCII or Latin-1, as key() reads it that way. The resolver is handed this string,
    // so a changed spelling has to be matched where the texts are looked up.
    const char* key;
    // Read as UTF-8 by testStrings, so characters beyond ASCII are possible. A "%s", as in "We
    // sent the code to %s", is a placeholder that stays in the text and isn't filled in here.
    const char* english;
};

// clang-format off
constexpr Entry kEntries[] = {
    {AppString::error_cant_fetch_support_chats, "error_cant_fetch_support_chats",
     "Operation failed. If you just connected or there is a network issue, please try again, or contact support via the email at the bottom of the homepage."},
    {AppString::undefined_error, "undefined_error",
     "Please contact support for help"},
    {AppString::accel_permission_denied, "accel_permission_denied",
     "No permission granted"},
    {AppString::main_message_state_connecting, "main_message_state_connecting",
     "Connecting"},
    {AppString::main_message_state_connected, "main_message_state_connected",
     "Connected"},
    {AppString::error_unknown, "error_unknown",
     "An unknown error occurred. Please restart the application. If the problem persists, contact customer service using the button in the top right corner."},
    {AppString::error_banned, "error_banned",
     "An error occurred."},
    {AppString::logout_error, "logout_error",
     "Not logged in. Please log in again"},
    {AppString::user_not_found, "user_not_found",
     "This username does not exist. Please verify and try again, or enter another phone number or email"},
    {AppString::error_device_limit_reached, "error_device_limit_reached",
     "Your account has reached the limit of 5 devices"},
    {AppString::empty_phone, "empty_phone",
     "Please enter your phone number to log in"},
    {AppString::error_empty_password, "error_empty_password",
     "Please enter your account password to log in"},
    {AppString::error_wrong_password, "error_wrong_password",
     "The password you entered is incorrect!"},
    {AppString::invalid_phone_length, "invalid_phone_length",
     "Phone number is too short, please enter a complete number!"},
    {AppString::old_pass_verify_error, "old_pass_verify_error",
     "Old password is incorrect, please re-enter!"},
    {AppString::empty_phone_new, "empty_phone_new",
     "Please enter your new phone number"},
    {AppString::error_weak_password, "error_weak_password",
     "The minimum password length is six characters!"},
    {AppString::error_login_was_used, "error_login_was_used",
     "The username you entered is already in use. Please log in or register with a different username"},
    {AppString::error_idfa_exists, "error_idfa_exists",
     "An account already exists on this device. Would you like to register a new account?"},
    {AppString::error_request_timeout, "error_request_timeout",
     "Request timed out, please try again later!"},
    {AppString::http_error, "http_error",
     "An unexpected error occurred. Please contact support!"},
    {AppString::sign_up_toolbar, "sign_up_toolbar",
     "Sign Up"},
    {AppString::sign_in_sign_up, "sign_in_sign_up",
     "I don't have an account"},
    {AppString::sign_up_sign_in, "sign_up_sign_in",
     "I already have an account"},
    {AppString::phone, "phone",
     "Phone"},
    {AppString::new_phone, "new_phone",
     "New phone"},
    {AppString::change_password_toolbar, "change_password_toolbar",
     "Change Password"},
    {AppString::change_email_toolbar, "change_email_toolbar",
     "Change Email"},
    {AppString::change_phone_toolbar, "change_phone_toolbar",
     "Change Phone"},
    {AppString::enter_your_phone, "enter_your_phone",
     "Fill your phone number"},
    {AppString::email, "email",
     "Email"},
    {AppString::new_email, "new_email",
     "New email"},
    {AppString::enter_your_email, "enter_your_email",
     "Fill your email"},
    {AppString::enter_new_email, "enter_new_email",
     "Enter new email"},
    {AppString::password, "password",
     "Password"},
    {AppString::new_password, "new_password",
     "New password"},
    {AppString::old_password, "old_password",
     "Current password"},
    {AppString::enter_your_password, "enter_your_password",
     "Fill your password"},
    {AppString::password_confirmation, "password_confirmation",
     "Password confirmation"},
    {AppString::enter_your_password_confirmation, "enter_your_password_confirmation",
     "Confirm your password"},
    {AppString::auth_promo_code_placeholder, "auth_promo_code_placeholder",
     "Enter your promo code"},
    {AppString::auth_promo_code_hint, "auth_promo_code_hint",
     "Apply promo code (optional)"},
    {AppString::action_sign_up, "action_sign_up",
     "Create an account"},
    {AppString::action_sign_up_sample_mail, "action_sign_up_sample_mail",
     "Create your account"},
    {AppString::action_sign_in, "action_sign_in",
     "Sign in"},
    {AppString::sign_in_forgot_password, "sign_in_forgot_password",
     "I forgot my password"},
    {AppString::reset_password_toolbar, "reset_password_toolbar",
     "Reset password"},
    {AppString::action_proceed, "action_proceed",
     "Verify"},
    {AppString::action_get_code, "action_get_code",
     "Get verification code"},
    {AppString::enter_code, "enter_code",
     "Enter the code we sent"},
    {AppString::action_confirm, "action_confirm",
     "Confirm"},
    {AppString::enter_old_password, "enter_old_password",
     "Enter your current password"},
    {AppString::enter_new_password, "enter_new_password",
     "Enter new password"},
    {AppString::enter_new_phone, "enter_new_phone",
     "Enter new phone number"},
    {AppString::auth_restore_email_title, "auth_restore_email_title",
     "Provide your e-mail"},
    {AppString::auth_restore_email_description, "auth_restore_email_description",
     "We will send you a verification code via email"},
    {AppString::auth_restore_phone_title, "auth_restore_phone_title",
     "Provide your phone"},
    {AppString::auth_restore_phone_description, "auth_restore_phone_description",
     "We will send you a verification code via sms"},
    {AppString::auth_confirm_code_phone_title, "auth_confirm_code_phone_title",
     "We sent the code to %s"},
    {AppString::auth_confirm_code_phone_description, "auth_confirm_code_phone_description",
     "Enter it in the field below"},
    {AppString::auth_confirm_code_email_title, "auth_confirm_code_email_title",
     "We sent the code to %s"},
    {AppString::auth_confirm_code_email_description, "auth_confirm_code_email_description",
     "Enter it in the field below"},
    {AppString::auth_set_new_password_email_title, "auth_set_new_password_email_title",
     "Set up a new password"},
    {AppString::auth_set_new_password_phone_title, "auth_set_new_password_phone_title",
     "Set up a new password"},
    {AppString::action_save, "action_save",
     "Save"},
    {AppString::devices_limit_reached_description, "devices_limit_reached_description",
     "You've reached the limit of signed-in devices. Please remove one device to sign in on this device."},
    {AppString::success, "success",
     "Success!"},
    {AppString::change_email_success_description, "change_email_success_description",
     "Your email has been changed successfully."},
    {AppString::change_password_success_description, "change_password_success_description",
     "Your password has been changed successfully."},
    {AppString::change_phone_success_description, "change_phone_success_description",
     "Your phone has been changed successfully."},
    {AppString::restore_phone_success_description, "restore_phone_success_description",
     "You've successfully changed your password."},
    {AppString::phone_empty, "phone_empty",
     "Phone number is empty!"},
    {AppString::phone_short, "phone_short",
     "Phone number is too short!"},
    {AppString::phone_long, "phone_long",
     "Phone number is too long!"},
    {AppString::phone_spec_chars, "phone_spec_chars",
     "Phone number cannot contain special characters!"},
    {AppString::password_empty, "password_empty",
     "Password is empty!"},
    {AppString::password_short, "password_short",
     "Password must be at least 6 characters long!"},
    {AppString::password_long, "password_long",
     "Password cannot exceed 32 characters!"},
    {AppString::password_whitespaces, "password_whitespaces",
     "Password cannot contain spaces!"},
    {AppString::confirm_password_no_match, "confirm_password_no_match",
     "Passwords must match!"},
    {AppString::email_empty, "email_empty",
     "Email is empty!"},
    {AppString::email_invalid_format, "email_invalid_format",
     "Email format is invalid!"},
    {AppString::code_is_wrong, "code_is_wrong",
     "Verification code is wrong"},
    {AppString::confirm_password_empty, "confirm_password_empty",
     "Please confirm your password!"},
    {AppString::code_empty, "code_empty",
     "Please enter the verification code!"},
    {AppString::too_many_attempts, "too_many_attempts",
     "Too many attempts. Please try again later."},
    {AppString::invalid_or_expired_token, "invalid_or_expired_token",
     "The reset code is invalid or has expired. Please request a new one."},
};
// clang-format on

static_assert(std::size(kEntries) == kAppStringCount);

// Finds the row by index, without a search: logout_error is the eighth enumerator, so its value is
// 7 and it gets kEntries[7]. This needs the enum to keep its implicit values, from 0 without gaps.
// The index isn't checked, so the argument has to be a declared enumerator, 0 to 86.
const Entry& entryOf(AppString e)
{
    return kEntries[static_cast<std::size_t>(e)];
}

} // namespace

QString key(AppString entry)
{
    return QString::fromLatin1(entryOf(entry).key);
}

const std::array<AppString, kAppStringCount>& allAppStrings()
{
    // The lambda runs on the first call, and only once even when several threads arrive together,
    // as the language guarantees for function-local statics. Later calls return the same array, so
    // callers may keep the reference.
    static const auto all = [] {
        // The braces set each slot to the zero value, which is the first enumerator. The loop then
        // overwrites all 87, since the table has exactly kAppStringCount rows.
        std::array<AppString, kAppStringCount> list{};
        for (std::size_t i = 0; i < kAppStringCount; ++i) {
            // Takes the enumerator from the row instead of casting i, so the list follows the
            // table, which equals declaration order as long as the rows keep in step with the
            // enum.
            list[i] = kEntries[i].entry;
        }
        return list;
    }();
    return all;
}

// Looks up no text: the entry travels as its key plus the resolver id, so the wording is left to
// whoever resolves it. AppString::phone becomes "phone" with kCommonResolverId.
text::TextData textResource(AppString entry)
{
    return text::TextResource{key(entry), text::kCommonResolverId};
}

const std::map<AppString, QString>& testStrings()
{
    // Built once on first use, like the list in allAppStrings, and returned by reference
    // afterwards.
    static const auto strings = [] {
        std::map<AppString, QString> map;
        for (const Entry& e : kEntries) {
            // emplace keeps the value already present, so if two rows named the same enumerator,
            // the later text would be dropped and the map would end up smaller than the table.
            // Iteration goes by enumerator value, whatever the order of the rows.
            map.emplace(e.entry, QString::fromUtf8(e.english));
        }
        return map;
    }();
    return strings;
}

QString key(AppFiles file)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a file added to AppFiles without a case.
    switch (file) {
    case AppFiles::support_questionnaire: return QStringLiteral("support_questionnaire");
    }
    // Reached only for a value without a case above; it keeps the function from ending without a
    // result.
    return QStringLiteral("support_questionnaire");
}

} // namespace tanvex::common
