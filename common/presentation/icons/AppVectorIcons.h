#pragma once

#include "common/presentation/images/ImageData.h"
#include "common/presentation/theme/Color.h"

#include <QString>

#include <optional>
#include <span>

namespace tanvex::common::icons {

// The built-in icons, in their fixed order; the ordinal is the declared value.
enum class AppVectorIcons {
    Add,
    Back,
    Left,
    Right,
    Up,
    Down,
    Close,
    Menu,
    Info,
    Help,
    Send,
    Logout,
    Profile,
    Save,
    Delete,
    Search,
    TimeOut,
    Refresh,
    Update,
    NewMessage,
    NoInternet,
    VPNAlwaysOnLock,
    AccessDenied,
    Share,
    Error,
    Edit,
    Copy,
    Email,
    Check,
    CheckCircle,
    ENG,
    CN,
    Support,
};

// Every entry in declaration order.
[[nodiscard]] std::span<const AppVectorIcons> allAppVectorIcons();
[[nodiscard]] constexpr int ordinal(AppVectorIcons icon)
{
    return static_cast<int>(icon);
}

// The entry's name, which is the icon key ("TimeOut", "ENG").
[[nodiscard]] QString key(AppVectorIcons icon);
// The name of the equivalent Apple system symbol ("chevron.backward"), empty when there is none.
[[nodiscard]] QString iosId(AppVectorIcons icon);
// The colour the entry's image value is tinted with; none draws the icon in its own colours.
[[nodiscard]] std::optional<presentation::Color> defaultTint(AppVectorIcons icon);
// The icon's scale on Apple platforms relative to Android.
[[nodiscard]] float androidIOSRatio(AppVectorIcons icon);

// The image value that screens draw: the key and the default tint as colour text.
[[nodiscard]] images::ImageFromVector imageData(AppVectorIcons icon);
// The same with `tint` in place of the default tint; none gives an untinted value.
[[nodiscard]] images::ImageFromVector imageData(AppVectorIcons icon, std::optional<presentation::Color> tint);

} // namespace tanvex::common::icons
