#pragma once

#include "shell/AppDelegate.h"

#include <QString>

namespace tanvex::shell {

// The program's bundle identifier.
inline constexpr const char* kBundleIdentifier = "com.corvane.pyrelle";

// Settings keys of the shell (the app's settings).
// The folder with "client-app.pfx", "root_ca.crt" and "ca_bundle.crt" (default: the build's).
inline constexpr const char* kBundleResourcesKey = "bundleResourcesDir";
// Base64 of the raw Ed25519 key that signs updates (default: the build's).
inline constexpr const char* kAppCastPublicKeyKey = "AppCastPublicKey";
inline constexpr const char* kAppCastDefaultUrl = "https://update.tanvex.app/macos/appcast.xml";
// Keychain account (service: the bundle id) of the client identity's pass phrase; without the
// item the build's deployment value is used.
inline constexpr const char* kClientIdentityPassphraseAccount = "clientIdentityPassphrase";
// Environment variable naming the tunnel helper's socket when it is not the extension's default
// one (a helper started by hand or by a test, in a folder of its own).
inline constexpr const char* kHelperSocketVariable = "TANVEX_HELPER_SOCKET";

// The helper's socket for the extension `identifier`: the variable's path when set, else the
// extension's default one.
[[nodiscard]] QString helperSocketPath(const QString& identifier);

// Sets the main bundle's identifier and information entries: the version and, when the build
// names one, the environment ("AppEnv").
void setUpProgramBundle(const QString& version, const QString& environment = {});
// Makes the program's data and cache folders (with the organisation's folders above them)
// private, 0700, before anything is stored under them: what Qt's own caches write there (the
// compiled QML, the image cache's files) is then its user's alone too.
void makeProgramFoldersPrivate();
// The real environment: the system keychain, the tunnel library and its helper service, the
// mutual-TLS decisions of the network layer, the event log and the updater.
[[nodiscard]] ShellEnvironment makeProgramEnvironment(const QString& version);

} // namespace tanvex::shell
