#pragma once

#include <QString>

#include <variant>

namespace tanvex::common::utils {

class AppIdentity;

// How the address of a remote configuration is formed.
struct LegacyConfigScheme {
    QString configKey;
    bool operator==(const LegacyConfigScheme&) const = default;
};
struct StandardConfigScheme {
    bool operator==(const StandardConfigScheme&) const = default;
};
using ConfigScheme = std::variant<LegacyConfigScheme, StandardConfigScheme>;

// "Legacy(configKey=...)" or "Standard".
[[nodiscard]] QString toString(const ConfigScheme& scheme);

enum class ConfigType { Main };

// "main".
[[nodiscard]] QString key(ConfigType type);

// The name and version under which the back end files a configuration.
struct ConfigCoordinates {
    QString appName;
    QString appVersion;
    bool operator==(const ConfigCoordinates&) const = default;
};

// "ConfigCoordinates(appName=..., appVersion=...)".
[[nodiscard]] QString toString(const ConfigCoordinates& coordinates);

// Legacy: (type key, configKey). Standard: (configName + "_" + type key, configVersion).
[[nodiscard]] ConfigCoordinates configCoordinates(const AppIdentity& identity, ConfigType type);

} // namespace tanvex::common::utils
