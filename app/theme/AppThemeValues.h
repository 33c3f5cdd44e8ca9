#pragma once

#include "common/core/utils/AppIdentity.h"
#include "common/presentation/cupertino/AdaptiveTheme.h"

#include <QString>

namespace tanvex::app {

using AppLook = common::cupertino::AdaptiveTheme::Theme;

// The kit look the app uses: Material3 on Android, Cupertino on iOS and macOS.
[[nodiscard]] AppLook defaultThemeFor(common::utils::Platform platform);
// defaultThemeFor the running platform, fixed on first read.
[[nodiscard]] AppLook defaultTheme();

// The alphas of the press, hover, focus and drag highlights.
struct RippleAlpha {
    float draggedAlpha;
    float focusedAlpha;
    float hoveredAlpha;
    float pressedAlpha;
};
inline constexpr RippleAlpha kAppRippleAlpha{0.4f, 0.4f, 0.2f, 0.4f};

// The language code of the platform's current locale ("en", "zh", ...): what the UI uses when
// no text language has been provided.
[[nodiscard]] QString defaultLocaleCode();

} // namespace tanvex::app
