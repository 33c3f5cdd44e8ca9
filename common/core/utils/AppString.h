#pragma once

// The shared library's own text keys (resolved by the resolver with id "common"), their English
// texts, and the shared library's resource files. The app has enumerations of the same names in
// tanvex::app.

#include "common/core/text/TextData.h"

#include <QString>

#include <array>
#include <map>

namespace tanvex::common {

// Each entry's key is its name.
enum class AppString {
    error_cant_fetch_support_chats,
    undefined_error,
    accel_permission_denied,
    main_message_state_connecting,
    main_message_state_connected,
    error_unknown,
    error_banned,
    logout_error,
    user_not_found,
    error_device_limit_reached,
    empty_phone,
    error_empty_password,
    error_wrong_password,
    invalid_phone_length,
    old_pass_verify_error,
    empty_phone_new,
    error_weak_password,
    error_login_was_used,
    error_idfa_exists,
    error_request_timeout,
    http_error,
    sign_up_toolbar,
    sign_in_sign_up,
    sign_up_sign_in,
    phone,
    new_phone,
    change_password_toolbar,
    change_email_toolbar,
    change_phone_toolbar,
    enter_your_phone,
    email,
    new_email,
    enter_your_email,
    enter_new_email,
    password,
    new_password,
    old_password,
    enter_your_password,
    password_confirmation,
    enter_your_password_confirmation,
    auth_promo_code_placeholder,
    auth_promo_code_hint,
    action_sign_up,
    action_sign_up_sample_mail,
    action_sign_in,
    sign_in_forgot_password,
    reset_password_toolbar,
    action_proceed,
    action_get_code,
    enter_code,
    action_confirm,
    enter_old_password,
    enter_new_password,
    enter_new_phone,
    auth_restore_email_title,
    auth_restore_email_description,
    auth_restore_phone_title,
    auth_restore_phone_description,
    auth_confirm_code_phone_title,
    auth_confirm_code_phone_description,
    auth_confirm_code_email_title,
    auth_confirm_code_email_description,
    auth_set_new_password_email_title,
    auth_set_new_password_phone_title,
    action_save,
    devices_limit_reached_description,
    success,
    change_email_success_description,
    change_password_success_description,
    change_phone_success_description,
    restore_phone_success_description,
    phone_empty,
    phone_short,
    phone_long,
    phone_spec_chars,
    password_empty,
    password_short,
    password_long,
    password_whitespaces,
    confirm_password_no_match,
    email_empty,
    email_invalid_format,
    code_is_wrong,
    confirm_password_empty,
    code_empty,
    too_many_attempts,
    invalid_or_expired_token,
};

inline constexpr std::size_t kAppStringCount = 87;

// The entry's key ("logout_error" for AppString::logout_error).
[[nodiscard]] QString key(AppString entry);
// Every entry in declaration order.
[[nodiscard]] const std::array<AppString, kAppStringCount>& allAppStrings();
// TextResource of the entry's key with the resolver id "common".
[[nodiscard]] text::TextData textResource(AppString entry);
// The English text of every entry.
[[nodiscard]] const std::map<AppString, QString>& testStrings();

enum class AppFiles {
    support_questionnaire,
};

// "support_questionnaire".
[[nodiscard]] QString key(AppFiles file);

} // namespace tanvex::common
