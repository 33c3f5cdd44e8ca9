/*
 * Keeps one list of text keys and expands it into an enum, a count, a table of entries and a table
 * of key texts, so the four agree in content and order. Code that knows its text when it is
 * compiled names an AppString entry and gets the key text from key(), which uses the entry's
 * ordinal as an index. Code that picks a text from a run-time value calls a function in
 * app_string_keys, which puts a fixed prefix before that value and returns a plain QString. That
 * path bypasses the enum, so the compiler cannot check the result.
 */
#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <cstdint>

namespace tanvex::app {

// The app's text keys. Every entry's key is its own name; the texts live in the text bundles
// (texts/en.json and texts/zh.json) and are looked up under the resolver id "common_xpl".
// To add a key: add it here, give it an English text in texts/en.json and a Chinese one in
// texts/zh.json (same placeholders).
#define TANVEX_APP_STRINGS(X)                   \
    /* Connection screen */                     \
    X(button_status_disconnected)               \
    X(button_status_connected)                  \
    X(button_status_connecting)                 \
    X(button_status_invalid)                    \
    X(main_message_greetings)                   \
    X(main_message_state_disconnected)          \
    X(main_message_state_connecting)            \
    X(main_message_state_connected)             \
    X(main_hint_state_idle)                     \
    X(main_hint_state_loading)                  \
    X(main_hint_state_finished)                 \
    X(main_hint_test_state_finished)            \
    X(main_current_location)                    \
    X(main_connection_state)                    \
    X(speed_test_download)                      \
    X(speed_test_upload)                        \
    X(ping_test_hint)                           \
    X(main_message_state_error)                 \
    X(main_message_state_error_permission)      \
    X(main_message_state_error_setup)           \
    X(main_message_state_error_sign_in)         \
    X(disconnect_not_carried_out)               \
    X(vpn_disconnect_waiting_for_charon)        \
    X(vpn_connect_charon_unavailable)           \
    X(vpn_notice_name_servers_not_set)          \
    X(vpn_notice_ipv6_not_blocked)              \
    X(vpn_notice_name_servers_not_given)        \
    X(vpn_notice_hold_not_exclusive)            \
    X(vpn_ended_charon_stopped)                 \
    X(vpn_ended_server_not_answering)           \
    X(vpn_notice_tunnel_ended)                  \
    /* Connection pop-ups */                    \
    X(no_internet_title)                        \
    X(no_internet_description)                  \
    X(no_internet_retry_button)                 \
    X(always_on_title)                          \
    X(always_on_description)                    \
    X(permission_denied_title)                  \
    X(permission_denied_description)            \
    X(always_on_primary)                        \
    X(system_extension_not_granted_title)       \
    X(system_extension_not_granted_description) \
    X(system_extension_not_granted_primary)     \
    X(helper_not_answering_title)               \
    X(helper_not_answering_description)         \
    X(helper_stopped_title)                     \
    X(helper_stopped_description)               \
    /* Servers */                               \
    X(choose_location)                          \
    X(choose_server)                            \
    X(tab_countries)                            \
    X(tab_vip)                                  \
    X(tab_general)                              \
    X(optimal_server_title)                     \
    X(servers_toolbar)                          \
    X(servers_locations)                        \
    X(all_countries)                            \
    X(title_personal_servers)                   \
    X(personal_server)                          \
    X(choose_you_own_server)                    \
    X(choose_server_location)                   \
    X(personal)                                 \
    X(personal_server_expire_date)              \
    /* Sign-in */                               \
    X(sign_up_toolbar)                          \
    X(sign_in_sign_up)                          \
    X(sign_up_sign_in)                          \
    X(phone)                                    \
    X(new_phone)                                \
    X(change_password_toolbar)                  \
    X(change_email_toolbar)                     \
    X(change_phone_toolbar)                     \
    X(enter_your_phone)                         \
    X(email)                                    \
    X(new_email)                                \
    X(enter_your_email)                         \
    X(enter_new_email)                          \
    X(password)                                 \
    X(new_password)                             \
    X(old_password)                             \
    X(enter_your_password)                      \
    X(password_confirmation)                    \
    X(enter_your_password_confirmation)         \
    X(phone_empty)                              \
    X(phone_short)                              \
    X(phone_long)                               \
    X(phone_spec_chars)                         \
    X(phone_not_valid)                          \
    X(password_empty)                           \
    X(password_short)                           \
    X(password_long)                            \
    X(password_whitespaces)                     \
    X(confirm_password_no_match)                \
    X(email_empty)                              \
    X(email_invalid_format)                     \
    X(old_password_incorrect)                   \
    X(auth_promo_code_placeholder)              \
    X(auth_promo_code_hint)                     \
    X(action_sign_up)                           \
    X(action_sign_up_sample_mail)               \
    X(action_sign_in)                           \
    X(sign_in_forgot_password)                  \
    X(sign_up_has_account)                      \
    X(change_login_description)                 \
    X(change_email_success_description)         \
    X(change_phone_success_description)         \
    X(change_password_success_description)      \
    X(reset_password_toolbar)                   \
    X(action_proceed)                           \
    X(action_get_code)                          \
    X(action_restore_password)                  \
    X(code)                                     \
    X(enter_code)                               \
    X(restore_email_success_title)              \
    X(restore_email_success_description)        \
    X(restore_phone_success_description)        \
    X(restore_phone_code_description)           \
    X(code_is_wrong)                            \
    X(enter_old_password)                       \
    X(enter_new_password)                       \
    X(enter_new_phone)                          \
    X(change_login_title)                       \
    X(sign_up_account_exists_title)             \
    X(sign_up_account_exists_description)       \
    X(sign_up_account_exists_sign_in)           \
    X(sign_up_account_exists_sign_up)           \
    X(auth_sign_in_email_title)                 \
    X(auth_sign_in_phone_title)                 \
    X(auth_sign_up_email_title)                 \
    X(auth_sign_up_phone_title)                 \
    X(auth_restore_email_title)                 \
    X(auth_restore_email_description)           \
    X(auth_restore_phone_title)                 \
    X(auth_restore_phone_description)           \
    X(auth_confirm_code_phone_title)            \
    X(auth_confirm_code_phone_description)      \
    X(auth_confirm_code_email_title)            \
    X(auth_confirm_code_email_description)      \
    X(auth_set_new_password_email_title)        \
    X(auth_set_new_password_phone_title)        \
    X(sign_up_description)                      \
    /* Account */                               \
    X(profile_screen_title)                     \
    X(user_info_header)                         \
    X(account_info_header)                      \
    X(account_user_info_email)                  \
    X(account_user_info_phone)                  \
    X(account_user_info_password)               \
    X(account_account_info_language)            \
    X(account_account_info_device_id)           \
    X(account_account_info_send_logs)           \
    X(account_account_info_logout)              \
    X(account_change_account_en)                \
    X(account_change_account_zh)                \
    X(account_short_locale_en)                  \
    X(account_short_locale_zh)                  \
    X(account)                                  \
    X(account_logout_title)                     \
    X(account_logout_description)               \
    X(account_confirm)                          \
    X(account_cancel)                           \
    X(account_delete_account_description)       \
    X(account_delete_account_title)             \
    X(account_user_info_sign_in)                \
    X(account_logout_confirm)                   \
    X(account_logout_cancel)                    \
    X(change_language)                          \
    X(send_logs)                                \
    X(logs_sent)                                \
    X(logs_sending)                             \
    X(logs_send_failed)                         \
    /* Devices */                               \
    X(devices_toolbar)                          \
    X(account_user_info_devices)                \
    X(account_user_info_devices_count)          \
    X(devices_current_device)                   \
    X(devices_limit_reached_description)        \
    X(devices_limit_reached_title)              \
    X(devices_count)                            \
    X(devices_limit_manage_button)              \
    X(devices_limit_manage_info)                \
    X(device_sign_out_title)                    \
    X(device_sign_out_description)              \
    X(device_sign_out_confirm)                  \
    X(tv_devices_limit_description)             \
    /* Menu */                                  \
    X(menu_version)                             \
    X(menu_home)                                \
    X(menu_account)                             \
    X(menu_share)                               \
    X(menu_sign_in)                             \
    X(menu_sign_up)                             \
    X(menu_always_on_connect)                   \
    X(menu_start_chat)                          \
    X(menu_other_platforms)                     \
    X(menu_faq)                                 \
    X(menu_promo_try_now)                       \
    X(app_telegram)                             \
    X(app_twitter)                              \
    X(app_telegram_open)                        \
    X(app_twitter_open)                         \
    /* Updates */                               \
    X(force_update_title)                       \
    X(force_update_description)                 \
    X(force_update_primary)                     \
    X(need_to_update)                           \
    X(regular_update_title)                     \
    X(no_updates_message)                       \
    X(regular_update_description)               \
    X(regular_update_primary)                   \
    X(regular_update_secondary)                 \
    X(checking_for_update)                      \
    X(update_download_folder_opened)            \
    X(update_page_opened)                       \
    X(update_open_failed)                       \
    /* What this desktop could not do */        \
    X(open_link_failed)                         \
    X(open_mail_failed)                         \
    X(help_window_failed)                       \
    X(share_no_picker_guide_copied)             \
    X(helper_start_command)                     \
    X(helper_restart_command)                   \
    X(helper_restart_command_tunnel_up)         \
    X(helper_start_failed)                      \
    /* Settings */                              \
    X(settings_split_tunneling_title)           \
    X(settings_split_tunneling_description)     \
    X(settings_reconnect_note)                  \
    X(vpn_reconnect_popup_title)                \
    X(vpn_reconnect_popup_message)              \
    X(settings_run_on_launch_title)             \
    X(settings_run_on_launch_description)       \
    X(settings_toolbar)                         \
    X(settings_app_status_enabled)              \
    X(settings_app_status_disabled)             \
    X(settings_app_list)                        \
    X(settings_switch_countries_title)          \
    X(settings_switch_countries_description)    \
    X(settings_show_websites_title)             \
    X(settings_show_websites_description)       \
    /* Support */                               \
    X(support)                                  \
    X(main_support_header)                      \
    X(main_support_questions)                   \
    X(main_support_message)                     \
    X(main_support_start_chat)                  \
    X(main_support_alternative)                 \
    X(action_support)                           \
    X(main_support_contact_via_email)           \
    X(email_support_title)                      \
    X(support_new_message_title)                \
    X(support_new_message_description)          \
    X(support_new_message_button)               \
    X(main_support_email)                       \
    X(support_questionnaire_continue)           \
    X(support_questionnaire_finish)             \
    X(support_questionnaire_loading)            \
    X(cant_use_support_title)                   \
    X(cant_use_support_description)             \
    X(action_copy_support_email)                \
    X(other_option_warning_title)               \
    X(other_option_warning_description)         \
    X(other_option_warning_primary)             \
    X(other_option_warning_secondary)           \
    /* FAQ */                                   \
    X(faq_toolbar_title)                        \
    X(faq_title_1)                              \
    X(faq_description_1)                        \
    X(faq_main_option_1)                        \
    X(faq_main_option_1_macos)                  \
    X(faq_secondary_option_1)                   \
    X(faq_title_3)                              \
    X(faq_description_3)                        \
    X(faq_main_option_3)                        \
    X(faq_title_4)                              \
    X(faq_description_4)                        \
    X(faq_main_option_4)                        \
    X(faq_title_6)                              \
    X(faq_description_6)                        \
    X(faq_title_7)                              \
    X(faq_description_7)                        \
    X(faq_title_11)                             \
    X(faq_description_11)                       \
    X(faq_main_option_11)                       \
    X(faq_secondary_option_11)                  \
    X(faq_title_12)                             \
    X(faq_description_12)                       \
    X(faq_title_13)                             \
    X(faq_description_13)                       \
    X(faq_title_16)                             \
    X(faq_description_16)                       \
    X(faq_title_17)                             \
    X(faq_description_17)                       \
    X(faq_title_18)                             \
    X(faq_description_18)                       \
    X(faq_title_19)                             \
    X(faq_description_19)                       \
    X(faq_title_20)                             \
    X(faq_description_20)                       \
    /* Websites */                              \
    X(websites_toolbar)                         \
    X(websites_title)                           \
    X(websites_invalid_address)                 \
    X(websites_successful_save)                 \
    X(websites_shortname)                       \
    X(websites_url)                             \
    X(add_new_website)                          \
    /* Sharing and referral */                  \
    X(share_title)                              \
    X(share_title_accents)                      \
    X(share_error_no_invite_code)               \
    X(share_step_1)                             \
    X(share_step_1_accents)                     \
    X(share_step_2)                             \
    X(share_step_2_accents)                     \
    X(share_step_3)                             \
    X(share_step_3_accents)                     \
    X(share_share_link)                         \
    X(share_share_qr_code)                      \
    X(share_toolbar)                            \
    X(share_instructions_title)                 \
    X(share_instructions_intro)                 \
    X(share_instructions_step_1)                \
    X(share_instructions_step_1_with_link)      \
    X(share_instructions_step_2)                \
    X(share_instructions_step_3)                \
    X(share_instructions_share_one_click)       \
    X(share_instructions_copy_link)             \
    X(share_instructions_link_copied)           \
    X(affiliate_title)                          \
    X(affiliate_title_accents)                  \
    X(affiliate_rules_header)                   \
    X(affiliate_rule_1)                         \
    X(affiliate_rule_1_accents)                 \
    X(affiliate_rule_2)                         \
    X(affiliate_rule_2_accents)                 \
    X(affiliate_rule_3)                         \
    X(affiliate_rule_3_accents)                 \
    X(affiliate_rule_support_hint)              \
    X(affiliate_support_button)                 \
    X(share_referral_tab)                       \
    X(share_affiliate_tab)                      \
    X(share_info_title)                         \
    X(share_info_description)                   \
    X(share_info_description_accents)           \
    X(share_info_button)                        \
    X(home_promote_title)                       \
    X(home_promote_not_billed)                  \
    /* Other platforms */                       \
    X(other_platforms_hint)                     \
    X(other_platforms_hint_accent_1)            \
    X(other_platforms_hint_accent_2)            \
    X(other_platforms_no_picker_link_copied)    \
    X(platform_arch_apple_silicon)              \
    X(platform_arch_intel)                      \
    /* Common buttons and words */              \
    X(app_name)                                 \
    X(action_continue)                          \
    X(action_copy)                              \
    X(copied)                                   \
    X(action_copy_link)                         \
    X(action_save_qr)                           \
    X(action_next_step)                         \
    X(action_close)                             \
    X(success_title)                            \
    X(action_ok)                                \
    X(action_cancel)                            \
    X(action_confirm)                           \
    X(success)                                  \
    X(action_save)                              \
    X(welcome_to)                               \
    X(action_start)                             \
    X(greetings_message)                        \
    X(action_got_it)                            \
    X(action_back)

// The ordinals follow the order of the list from 0: button_status_disconnected is 0,
// button_status_connected is 1 and action_back, the last, is 359. Inserting or moving a key
// therefore renumbers the ones after it. Code that uses the names does not notice, but a number
// kept from an earlier build would mean another key. The underlying type needs 16 bits, because
// std::uint8_t, enough for the 62 entries of AppFiles, ends at 255. Listing a key twice does not
// compile, as an enumerator cannot be declared twice.
enum class AppString : std::uint16_t {
// The trailing comma separates the expansions, since the list itself has no separators, and C++
// accepts the comma left after the last enumerator. The macro is undefined right after its use
// because the two tables below give the same name other bodies, and redefining a macro with a
// different body is an error.
#define TANVEX_APP_STRING_ENTRY(name) name,
    // The section headings inside the list must stay block comments. The backslashes join the
    // lines before comments are removed, so a line comment would swallow all the keys after it.
    // The order of keys is free here, unlike in AppFiles, whose list is checked to be ascending;
    // this one is grouped by section.
    TANVEX_APP_STRINGS(TANVEX_APP_STRING_ENTRY)
#undef TANVEX_APP_STRING_ENTRY
};

// Each key becomes +1 and its name is dropped, so the list turns into a sum that the compiler
// works out. Three keys would give 0 +1 +1 +1, which is 3; the leading 0 keeps the expression
// valid even for an empty list.
#define TANVEX_COUNT_ENTRY(name) +1
// Counting the list gives both tables their size without a second number to maintain. The count
// has to come after the list and before the tables, whose types take it as a template argument,
// and it has to be a constant expression for that.
inline constexpr std::size_t kAppStringCount = 0 TANVEX_APP_STRINGS(TANVEX_COUNT_ENTRY);
#undef TANVEX_COUNT_ENTRY
// Compilation stops here when the list grows or shrinks, so this number has to change together
// with the list: one more key makes the count 361, which fails against 360. The check sees the
// total only. Renaming a key, or removing one while adding another, keeps 360 and passes, and
// nothing here shows whether the text bundles were changed to match.
static_assert(kAppStringCount == 360);

// Every entry, in declaration order.
inline constexpr std::array<AppString, kAppStringCount> kAllAppStrings = {
#define TANVEX_APP_STRING_ENTRY(name) AppString::name,
    TANVEX_APP_STRINGS(TANVEX_APP_STRING_ENTRY)
#undef TANVEX_APP_STRING_ENTRY
};

// The resolver id under which the app's own texts and pictures are looked up.
inline constexpr QLatin1StringView kCommonXplResolverId{"common_xpl"};

namespace detail {
// The # operator turns the name into a literal, so the key text cannot drift from the enumerator's
// spelling, and renaming an entry also renames the key that is looked up in the bundles. Slot i
// holds the name of the entry with ordinal i, since both come from the same list, and key() relies
// on this. The views point into string literals, which exist for the whole run, so they can be
// kept and passed on without copying the characters. Latin-1 is enough because the names are ASCII
// identifiers.
inline constexpr std::array<QLatin1StringView, kAppStringCount> kAppStringKeys = {
#define TANVEX_APP_STRING_ENTRY(name) QLatin1StringView{#name},
    TANVEX_APP_STRINGS(TANVEX_APP_STRING_ENTRY)
#undef TANVEX_APP_STRING_ENTRY
};
} // namespace detail

// The key text of an entry (its own name).
[[nodiscard]] constexpr QLatin1StringView key(AppString entry)
{
    // The ordinal is the index, so no search is needed: button_status_connecting has ordinal 2,
    // and slot 2 holds "button_status_connecting". The cast is needed because a scoped enum does
    // not convert to an integer by itself. The index is not checked, so entry must be one of the
    // declared enumerators; a number cast to AppString must first be known to be below
    // kAppStringCount. The result is the key and not the text shown to the user, which still has
    // to be looked up under kCommonXplResolverId.
    return detail::kAppStringKeys[static_cast<std::size_t>(entry)];
}

// Keys that the screens form at run time from a fixed prefix and a variable part. Each key that
// can be formed this way is an entry of AppString.
namespace app_string_keys {

// The trailing underscore belongs to the prefix, here and in the constants below, because the
// functions add no separator: "button_status_" and "connected" give "button_status_connected". A
// new VPN state id needs its own entry in the list, as the functions do not fall back to another
// key.
inline constexpr QLatin1StringView kButtonStatusPrefix{"button_status_"};
// The prefix covers more than the menu options. Keys such as menu_version and menu_promo_try_now
// share it, so a key that begins this way is not necessarily an option. AppFiles has menu_email
// and menu_telegram too, but those name pictures and sit in a separate table.
inline constexpr QLatin1StringView kMenuPrefix{"menu_"};
// The list has the codes en and zh for this prefix. A further language needs an entry here and one
// under the short-name prefix. Letter case counts, since "EN" gives "account_change_account_EN",
// which is not listed.
inline constexpr QLatin1StringView kAccountChangeAccountPrefix{"account_change_account_"};
// The same language code goes after either prefix: "zh" gives "account_short_locale_zh" here and
// "account_change_account_zh" with the prefix above.
inline constexpr QLatin1StringView kAccountShortLocalePrefix{"account_short_locale_"};
// Nine keys begin this way, among them the title and the steps, but shareInstructions() is meant
// for three. Changing the prefix would break those three without a compile error, because the list
// spells its entries out in full and does not use this constant.
inline constexpr QLatin1StringView kShareInstructionsPrefix{"share_instructions_"};
// Item numbers have gaps: titles exist for 1, 3, 4, 6, 7, 11 to 13 and 16 to 20, thirteen in all.
// A loop from 1 to 20 would therefore form keys such as "faq_title_2" that are not listed. The
// numbers are identities and not positions, so removing an item leaves the keys of the others as
// they are.
inline constexpr QLatin1StringView kFaqTitlePrefix{"faq_title_"};
// Descriptions exist for the same thirteen numbers as titles, so a number that is valid for one is
// valid for the other. A new item needs both entries to keep it that way.
inline constexpr QLatin1StringView kFaqDescriptionPrefix{"faq_description_"};
// Items 1, 3, 4 and 11 have a main option, so having a title does not imply having this key.
// faq_main_option_1_macos also starts with the prefix, but faqMainOption() cannot form it, as
// nothing follows the number; code that wants it has to name the entry or the key itself.
inline constexpr QLatin1StringView kFaqMainOptionPrefix{"faq_main_option_"};
// Items 1 and 11 have a secondary option, and both have a main option as well, so in this list a
// secondary option never comes without a main one.
inline constexpr QLatin1StringView kFaqSecondaryOptionPrefix{"faq_secondary_option_"};

// "button_status_" + the VPN state's string id ("disconnected", "connecting", "connected", "invalid").
[[nodiscard]] QString buttonStatus(QStringView vpnStateId);
// "menu_" + the menu option's key ("home", "account", "sign_in", "share", "other_platforms", "faq").
[[nodiscard]] QString menu(QStringView optionKey);
// "account_change_account_" + language code: the full name of a language choice.
[[nodiscard]] QString accountChangeAccount(QStringView languageCode);
// "account_short_locale_" + language code: the short name of a language choice.
[[nodiscard]] QString accountShortLocale(QStringView languageCode);
// "restore_" + sign-in method key ("email", "phone") + "_success_description".
[[nodiscard]] QString restoreSuccessDescription(QStringView methodKey);
// "share_instructions_" + "share_one_click", "link_copied" or "copy_link".
[[nodiscard]] QString shareInstructions(QStringView suffix);
// FAQ item keys: the prefix + the item number in decimal without leading zeros.
[[nodiscard]] QString faqTitle(int itemNumber);
// One item number serves this call and faqTitle(): 7 gives "faq_description_7" here and
// "faq_title_7" there. The number is not checked against the list.
[[nodiscard]] QString faqDescription(int itemNumber);
// The result is a string even when the item has no main option: 6 gives "faq_main_option_6", which
// is not an entry of AppString. The caller has to know beforehand whether the item has one, since
// neither an empty string nor an error reports it.
[[nodiscard]] QString faqMainOption(int itemNumber);
// The same precondition holds for fewer items: 11 gives the listed "faq_secondary_option_11",
// while 3, which does have a main option, gives a secondary key that is not listed.
[[nodiscard]] QString faqSecondaryOption(int itemNumber);

} // namespace app_string_keys

} // namespace tanvex::app
