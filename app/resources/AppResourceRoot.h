#pragma once

#include <QLatin1StringView>

namespace tanvex::app {

// The app's packaged resources live in the Qt resource system under ":/com.tanvex.xpl/":
// the stored files (pictures and the text bundle) in "files/", fonts in "font/".
inline constexpr QLatin1StringView kAppResourcePackage{"com.tanvex.xpl/"};
inline constexpr QLatin1StringView kAppResourceRoot{":/com.tanvex.xpl/"};
inline constexpr QLatin1StringView kStoredFilesFolder{"files/"};
inline constexpr QLatin1StringView kFontFolder{"font/"};

} // namespace tanvex::app
