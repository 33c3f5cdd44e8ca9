#pragma once

#include <QLatin1StringView>

namespace tanvex::app {

// The app's packaged resources live in the Qt resource system under ":/com.tanvex.xpl/":
// pictures in "images/", fonts in "font/".
inline constexpr QLatin1StringView kAppResourcePackage{"com.tanvex.xpl/"};
inline constexpr QLatin1StringView kAppResourceRoot{":/com.tanvex.xpl/"};
inline constexpr QLatin1StringView kImagesFolder{"images/"};
inline constexpr QLatin1StringView kFontFolder{"font/"};

} // namespace tanvex::app
