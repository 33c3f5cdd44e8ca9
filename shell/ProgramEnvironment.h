#pragma once

#include "shell/AppDelegate.h"

#include <QString>

namespace tanvex::shell {

// The program's bundle identifier.
inline constexpr const char* kBundleIdentifier = "com.corvane.pyrelle";

// Settings keys of the shell (the app's QSettings) and their defaults.
inline constexpr const char* kClientIdentityPassphraseKey = "clientIdentityPassphrase";
inline constexpr const char* kClientIdentityPassphraseDefault = "Lq7mTz3VrKp9WnBd";
// The folder with "client-app.pfx", "root_ca.crt" and "ca_bundle.crt".
inline constexpr const char* kBundleResourcesKey = "bundleResourcesDir";
// Base64 of the Ed25519 key that signs updates.
inline constexpr const char* kAppCastPublicKeyKey = "AppCastPublicKey";
inline constexpr const char* kAppCastDefaultUrl = "https://update.tanvex.app/macos/appcast.xml";

// Sets the main bundle's identifier and information entries.
void setUpProgramBundle(const QString& version);
// The real environment: the system keychain, the helper service, the event log, the updater.
[[nodiscard]] ShellEnvironment makeProgramEnvironment(const QString& version);

} // namespace tanvex::shell
