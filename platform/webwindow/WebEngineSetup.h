#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>

namespace tanvex::platform::webwindow {

// The variable that makes the engine start without Chromium's sandbox.
inline constexpr const char* kDisableSandboxVariable = "QTWEBENGINE_DISABLE_SANDBOX";
// The engine's further command-line switches.
inline constexpr const char* kChromiumFlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
// Development trust: a PEM file of further certificate authorities (a local test service).
inline constexpr const char* kExtraCaFileVariable = "TANVEX_EXTRA_CA_FILE";

// Readies the process for the help-centre web views; called once, before the application object
// is made. The web engine's libraries are not loaded here: the first web window loads them (its
// QML imports QtWebEngine), so a run that opens no help page never maps them. What the engine
// needs from the start is set up now:
// - every OpenGL context shares with one global context, which the application makes, and the
//   scene graph asks for OpenGL (unless another hardware API was chosen already);
// - as root (CI, `make run` as root) Chromium refuses to start its sandbox and ends the whole
//   process: the sandbox is turned off then, and only then;
// - what pages send outside the requests the help windows filter (HelpRequestFilter.h) is kept
//   off the network: WebRTC sends nothing over UDP (and the help windows take the peer
//   connection from their pages, WebWindow.qml), and pages have no WebTransport;
// - the web views trust the authorities of TANVEX_EXTRA_CA_FILE, as the program's other https
//   clients do (development only; see developmentTrustSwitch), once the application is made;
// - the engine's informational report of its set-up (category qt.webenginecontext) is not
//   printed (the process's logging rules: set in no other place).
void prepareWebEngine();

// Whether a web view can be made in this process now. The engine needs the global share context
// (prepareWebEngine before the application); without it, making a view would end the process.
[[nodiscard]] bool webEngineCanStart();

// The engine's switch that accepts a server whose certificate chain holds the key of one of
// `authorities`, empty for none. The engine has no way to add a trust anchor, so the chain is
// accepted whatever else its check finds: this serves a local test service only.
[[nodiscard]] QByteArray developmentTrustSwitch(const QList<QSslCertificate>& authorities);

} // namespace tanvex::platform::webwindow
