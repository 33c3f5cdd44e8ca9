#pragma once

#include "app/resources/AppFiles.h"
#include "app/resources/AppString.h"

#include <QList>
#include <QString>

#include <optional>

namespace tanvex::app::ui::other_platforms {

// The editions of the app for other systems, in the order they are listed.
enum class AppPlatform { IOS, Android, Windows, MacOsAppleSilicon, MacOsIntel, TV };

// The name shown as it is ("iOS", "Android", "Windows", "macOS", "macOS", "TV").
[[nodiscard]] QString displayName(AppPlatform platform);
[[nodiscard]] AppFiles icon(AppPlatform platform);
// The key of the edition's download link in the remote configuration's links ("ios_download_link" ...).
[[nodiscard]] QString linkKey(AppPlatform platform);
// The architecture caption of the two macOS editions.
[[nodiscard]] std::optional<AppString> arch(AppPlatform platform);
// Listed only when the remote configuration has a link for it that is not blank (macOS on Intel,
// TV).
[[nodiscard]] bool requiresLink(AppPlatform platform);
// Every edition, in declaration order.
[[nodiscard]] const QList<AppPlatform>& allPlatforms();
// The editions listed whatever the configuration says: iOS, Android, Windows, macOS (Apple silicon).
[[nodiscard]] const QList<AppPlatform>& alwaysListed();
// The entry's name: "IOS", "MacOsIntel" ...
[[nodiscard]] QString toString(AppPlatform platform);

} // namespace tanvex::app::ui::other_platforms
