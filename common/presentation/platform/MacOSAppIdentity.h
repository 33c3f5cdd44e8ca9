#pragma once

#include "common/core/utils/AppIdentity.h"

#include <optional>

namespace tanvex::common::presentation {

// The base of the desktop app's identity: the values that come from the running system and the
// application bundle. The app's identity supplies the rest.
class MacOSAppIdentity : public utils::AppIdentity {
public:
    [[nodiscard]] utils::Platform platform() const override { return utils::Platform::MacOS; }
    // The bundle's "CFBundleShortVersionString"; the text "null" when it has none.
    [[nodiscard]] QString applicationVersion() const override;
    // The environment named by the bundle's "AppEnv" (Prod when missing or unknown).
    [[nodiscard]] utils::Environment environment() const override;
    // On Apple-silicon hardware one key, apiKey() + "_silicon"; otherwise none.
    [[nodiscard]] QStringList deviceConfigKeys() const override;
};

// Whether the machine has Apple silicon: the program runs as 64-bit ARM code, or it runs
// translated (`translated` is the system's translation report, none when it has none). Computed
// once, on first use, under a lock.
[[nodiscard]] bool isAppleSiliconHardware();
[[nodiscard]] bool appleSiliconFrom(bool runsAsArm64, std::optional<int> translated);

} // namespace tanvex::common::presentation
