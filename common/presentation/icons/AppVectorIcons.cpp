/*
 * Holds one constant table with a row for each built-in icon and answers the icon queries from it.
 * The enumerator's ordinal is the row index, so a lookup needs no search, and a compile-time check
 * keeps the rows in enumeration order. The image value is built from the same row, as the key plus
 * the tint in text form.
 */
#include "common/presentation/icons/AppVectorIcons.h"

#include "common/presentation/theme/AppColors.h"

#include <array>

namespace tanvex::common::icons {

namespace {

using presentation::AppColors;
using presentation::Color;

// The table stays constexpr because a row holds plain literals and an optional colour; the
// accessors turn the texts into QString on each call.
struct Entry {
    AppVectorIcons icon;
    const char* key;
    std::optional<Color> defaultTint;
    float androidIOSRatio;
    const char* iosId;
};

constexpr std::optional<Color> White = AppColors::Default.white;
constexpr std::optional<Color> Green = AppColors::Default.green1;
constexpr std::optional<Color> NoTint = std::nullopt;

// The array size is written out. If it exceeded the number of rows, the rest would be zero-filled
// with the icon Add, and the order check would reject them.
constexpr std::array<Entry, 33> Entries{{
    {AppVectorIcons::Add, "Add", White, 0.8f, ""},
    {AppVectorIcons::Back, "Back", White, 0.75f, "chevron.backward"},
    {AppVectorIcons::Left, "Left", White, 0.5f, "chevron.backward"},
    {AppVectorIcons::Right, "Right", White, 0.5f, "chevron.forward"},
    {AppVectorIcons::Up, "Up", White, 0.5f, "chevron.up"},
    {AppVectorIcons::Down, "Down", White, 0.5f, "chevron.down"},
    {AppVectorIcons::Close, "Close", White, 0.6f, "xmark"},
    {AppVectorIcons::Menu, "Menu", White, 1.15f, "line.3.horizontal"},
    {AppVectorIcons::Info, "Info", White, 0.8f, "info.circle"},
    {AppVectorIcons::Help, "Help", White, 0.8f, "questionmark.circle"},
    {AppVectorIcons::Send, "Send", White, 1.0f, ""},
    {AppVectorIcons::Logout, "Logout", White, 1.0f, ""},
    {AppVectorIcons::Profile, "Profile", White, 0.8f, "person"},
    {AppVectorIcons::Save, "Save", White, 0.8f, ""},
    {AppVectorIcons::Delete, "Delete", White, 0.8f, ""},
    {AppVectorIcons::Search, "Search", White, 0.8f, ""},
    {AppVectorIcons::TimeOut, "TimeOut", White, 0.8f, ""},
    {AppVectorIcons::Refresh, "Refresh", White, 0.8f, ""},
    {AppVectorIcons::Update, "Update", White, 0.8f, ""},
    {AppVectorIcons::NewMessage, "NewMessage", White, 0.8f, ""},
    {AppVectorIcons::NoInternet, "NoInternet", White, 0.8f, ""},
    {AppVectorIcons::VPNAlwaysOnLock, "VPNAlwaysOnLock", White, 0.8f, ""},
    {AppVectorIcons::AccessDenied, "AccessDenied", White, 0.8f, ""},
    {AppVectorIcons::Share, "Share", White, 0.8f, ""},
    {AppVectorIcons::Error, "Error", White, 0.8f, ""},
    {AppVectorIcons::Edit, "Edit", White, 0.75f, ""},
    {AppVectorIcons::Copy, "Copy", White, 0.9f, ""},
    {AppVectorIcons::Email, "Email", White, 0.8f, ""},
    {AppVectorIcons::Check, "Check", Green, 0.66f, "checkmark"},
    {AppVectorIcons::CheckCircle, "CheckCircle", Green, 0.8f, "checkmark.circle"},
    {AppVectorIcons::ENG, "ENG", NoTint, 0.8f, ""},
    {AppVectorIcons::CN, "CN", NoTint, 0.8f, ""},
    {AppVectorIcons::Support, "Support", White, 0.8f, "headphones"},
}};

// Compares each row's position with its icon's ordinal, so Back must be in row 1 and Left in row
// 2. A swapped, repeated or misplaced row stops the build.
constexpr bool inDeclarationOrder()
{
    for (size_t i = 0; i < Entries.size(); ++i) {
        if (ordinal(Entries[i].icon) != static_cast<int>(i)) {
            return false;
        }
    }
    return true;
}
static_assert(inDeclarationOrder(), "the table rows follow the enumeration");

// Copies the icon column into its own array at compile time, since a span needs the icons to lie
// next to each other.
constexpr std::array<AppVectorIcons, Entries.size()> All = [] {
    std::array<AppVectorIcons, Entries.size()> all{};
    for (size_t i = 0; i < Entries.size(); ++i) {
        all[i] = Entries[i].icon;
    }
    return all;
}();

const Entry& entry(AppVectorIcons icon)
{
    // at() checks the range, so a value cast from a number outside the table throws
    // std::out_of_range.
    return Entries.at(static_cast<size_t>(ordinal(icon)));
}

} // namespace

std::span<const AppVectorIcons> allAppVectorIcons()
{
    // The span refers to an array with static storage and stays valid while the program runs.
    return All;
}

QString key(AppVectorIcons icon)
{
    return QString::fromLatin1(entry(icon).key);
}

QString iosId(AppVectorIcons icon)
{
    return QString::fromLatin1(entry(icon).iosId);
}

std::optional<Color> defaultTint(AppVectorIcons icon)
{
    return entry(icon).defaultTint;
}

float androidIOSRatio(AppVectorIcons icon)
{
    return entry(icon).androidIOSRatio;
}

images::ImageFromVector imageData(AppVectorIcons icon)
{
    // Goes through the two-argument overload, so Check carries the green tint and ENG carries
    // none.
    return imageData(icon, defaultTint(icon));
}

images::ImageFromVector imageData(AppVectorIcons icon, std::optional<Color> tint)
{
    // The hex text starts out empty and stays so without a tint, which callers can tell apart from
    // a colour.
    images::ImageFromVector image{key(icon), std::nullopt};
    if (tint) {
        image.hex = presentation::hex(*tint);
    }
    return image;
}

} // namespace tanvex::common::icons
