/*
 * Keeps what is fixed about the editions in one constant table and answers questions about an
 * edition by finding its row there. The two lists are derived from the same table on first use and
 * then shared by reference, so row order decides the order on screen. A new edition needs an
 * enumerator and a row; its link flag alone decides whether it also joins the always listed ones.
 */
#include "app/ui/other_platforms/AppPlatform.h"

#include <algorithm>

namespace tanvex::app::ui::other_platforms {

namespace {

struct Entry {
    AppPlatform platform;
    const char* name;
    const char* displayName;
    AppFiles icon;
    const char* linkKey;
    std::optional<AppString> arch;
    bool requiresLink;
};

// clang-format off
constexpr Entry kEntries[] = {
    {AppPlatform::IOS, "IOS", "iOS", AppFiles::ic_ios, "ios_download_link", std::nullopt, false},
    {AppPlatform::Android, "Android", "Android", AppFiles::ic_android, "android_download_link", std::nullopt, false},
    {AppPlatform::Windows, "Windows", "Windows", AppFiles::ic_windows, "windows_download_link", std::nullopt, false},
    {AppPlatform::MacOsAppleSilicon, "MacOsAppleSilicon", "macOS", AppFiles::ic_macos, "macos_download_link",
     AppString::platform_arch_apple_silicon, false},
    {AppPlatform::MacOsIntel, "MacOsIntel", "macOS", AppFiles::ic_macos, "macos_intel_download_link",
     AppString::platform_arch_intel, true},
    {AppPlatform::TV, "TV", "TV", AppFiles::ic_tv, "tv_download_link", std::nullopt, true},
};
// clang-format on

const Entry& entry(AppPlatform platform)
{
    // Matches on the enum value, not on the row's index, so rows can be reordered without breaking
    // lookups. The iterator is dereferenced without a check for the end, so each enumerator must
    // have a row.
    return *std::find_if(std::begin(kEntries), std::end(kEntries),
                         [platform](const Entry& e) { return e.platform == platform; });
}

} // namespace

QString displayName(AppPlatform platform)
{
    return QString::fromLatin1(entry(platform).displayName);
}

AppFiles icon(AppPlatform platform)
{
    return entry(platform).icon;
}

QString linkKey(AppPlatform platform)
{
    return QString::fromLatin1(entry(platform).linkKey);
}

std::optional<AppString> arch(AppPlatform platform)
{
    return entry(platform).arch;
}

bool requiresLink(AppPlatform platform)
{
    return entry(platform).requiresLink;
}

const QList<AppPlatform>& allPlatforms()
{
    static const QList<AppPlatform> all = [] {
        QList<AppPlatform> out;
        for (const Entry& e : kEntries) {
            out.append(e.platform);
        }
        return out;
    }();
    return all;
}

const QList<AppPlatform>& alwaysListed()
{
    static const QList<AppPlatform> always = [] {
        QList<AppPlatform> out;
        for (const Entry& e : kEntries) {
            // Skips MacOsIntel and TV, whose flag is true, which leaves four of the six rows in
            // table order.
            if (!e.requiresLink) {
                out.append(e.platform);
            }
        }
        return out;
    }();
    return always;
}

QString toString(AppPlatform platform)
{
    return QString::fromLatin1(entry(platform).name);
}

} // namespace tanvex::app::ui::other_platforms
