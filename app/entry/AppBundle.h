#pragma once

namespace tanvex::app::entry {

// The application's bundle identifier (the keychain's service, the tunnel helper's prefix).
inline constexpr const char* kBundleIdentifier = "com.corvane.pyrelle";

} // namespace tanvex::app::entry
