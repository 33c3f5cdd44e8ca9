#pragma once

#include <QLatin1StringView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tanvex::app {

// The app's picture names. Every entry's key is its own name; each names one picture among the
// app's resources, drawn from images/<key>.svg and packaged as a stored file that the image
// loader reads (app/images). Entries are declared in ascending key order, so an entry's ordinal
// is its position in the key-ordered table.
// To add a picture: add its key here in sorted place and its SVG under images/.
#define TANVEX_APP_FILES(X) \
    X(affiliate_image)      \
    X(app_icon)             \
    X(bg_main)              \
    X(bg_status_connecting) \
    X(ic_affiliate_main)    \
    X(ic_android)           \
    X(ic_avg)               \
    X(ic_back)              \
    X(ic_checkmark_circle)  \
    X(ic_close_new_year)    \
    X(ic_country_down)      \
    X(ic_crown)             \
    X(ic_download)          \
    X(ic_en)                \
    X(ic_facebook)          \
    X(ic_google)            \
    X(ic_hide)              \
    X(ic_instagram)         \
    X(ic_ios)               \
    X(ic_lock)              \
    X(ic_macos)             \
    X(ic_message_read)      \
    X(ic_optimal)           \
    X(ic_personal)          \
    X(ic_pornhub)           \
    X(ic_selected)          \
    X(ic_servers_next)      \
    X(ic_share_main)        \
    X(ic_show)              \
    X(ic_status_connected)  \
    X(ic_status_error)      \
    X(ic_status_idle)       \
    X(ic_support_sheet)     \
    X(ic_swag)              \
    X(ic_tail_bottom)       \
    X(ic_tail_start)        \
    X(ic_tv)                \
    X(ic_twitter)           \
    X(ic_upload)            \
    X(ic_utv_crown)         \
    X(ic_warning)           \
    X(ic_windows)           \
    X(ic_youtube)           \
    X(ic_zh)                \
    X(image_present)        \
    X(limited_offer)        \
    X(limited_offer_zh)     \
    X(main_fishes)          \
    X(main_promote_bg)      \
    X(main_tab_ping)        \
    X(main_tab_speed)       \
    X(main_tab_support)     \
    X(menu_email)           \
    X(menu_email_support)   \
    X(menu_telegram)        \
    X(menu_twitter)         \
    X(qr_telegram)          \
    X(qr_twitter)           \
    X(share_bg)             \
    X(share_image)          \
    X(splash)               \
    X(support)

enum class AppFiles : std::uint8_t {
#define TANVEX_APP_FILES_ENTRY(name) name,
    TANVEX_APP_FILES(TANVEX_APP_FILES_ENTRY)
#undef TANVEX_APP_FILES_ENTRY
};

#define TANVEX_COUNT_ENTRY(name) +1
inline constexpr std::size_t kAppFilesCount = 0 TANVEX_APP_FILES(TANVEX_COUNT_ENTRY);
#undef TANVEX_COUNT_ENTRY
static_assert(kAppFilesCount == 62);

// Every entry, in ascending key order.
inline constexpr std::array<AppFiles, kAppFilesCount> kAllAppFiles = {
#define TANVEX_APP_FILES_ENTRY(name) AppFiles::name,
    TANVEX_APP_FILES(TANVEX_APP_FILES_ENTRY)
#undef TANVEX_APP_FILES_ENTRY
};

namespace detail {
inline constexpr std::array<std::string_view, kAppFilesCount> kAppFilesKeys = {
#define TANVEX_APP_FILES_ENTRY(name) std::string_view{#name},
    TANVEX_APP_FILES(TANVEX_APP_FILES_ENTRY)
#undef TANVEX_APP_FILES_ENTRY
};

constexpr bool keysAscending()
{
    for (std::size_t i = 1; i < kAppFilesKeys.size(); ++i) {
        if (!(kAppFilesKeys[i - 1] < kAppFilesKeys[i])) {
            return false;
        }
    }
    return true;
}
static_assert(keysAscending(), "AppFiles entries must be declared in ascending key order");
} // namespace detail

// The key text of an entry (its own name).
[[nodiscard]] constexpr QLatin1StringView key(AppFiles entry)
{
    const std::string_view text = detail::kAppFilesKeys[static_cast<std::size_t>(entry)];
    return QLatin1StringView{text.data(), static_cast<qsizetype>(text.size())};
}

// The entry at `position` of the key-ordered table (0 .. 61). Throws std::out_of_range for a
// position past the end.
[[nodiscard]] AppFiles entryAt(std::uint32_t position);

} // namespace tanvex::app
