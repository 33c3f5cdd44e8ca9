#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QUrl>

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
//   off the network: WebRTC sends nothing over UDP and answers no mDNS (and the help windows take
//   the peer connection from their pages, WebWindow.qml), and pages have no WebTransport; what
//   they can still send over TCP is kept to the help centre's site by the first help window
//   (keepWebEngineToSite);
// - the web views trust the authorities of TANVEX_EXTRA_CA_FILE, as the program's other https
//   clients do (development only; see developmentTrustSwitch), once the application is made;
// - the engine's informational report of its set-up (category qt.webenginecontext) is not
//   printed (the process's logging rules: set in no other place).
void prepareWebEngine();

// The engine's switches that keep every connection of its pages, and every name it looks up for
// them, to the site of `home` (https on its host and port, as the request filter admits), for
// what passes no request filter too: WebRTC over TCP (ICE-TCP candidates, TURN over TCP and TLS)
// puts its destinations, numeric ones as well, through the engine's host resolver.
// - The resolver's rules map the help centre's host and port to themselves and every other host,
//   and every other port of that host, to "not found": no name of a page's choosing is looked up
//   (DNS, mDNS), and nothing else is reached, another service on a loopback help centre's host
//   (as in the tests) neither.
// - The engine uses no proxy (the system's neither): a proxy would reach, and look up, whatever a
//   page names, and under those rules the engine would not find it anyway.
// Empty when `home` is no https address, or its host no plain name (letters, digits, dots and
// hyphens; an international name in its ASCII form) or address: the rules could not name it alone.
[[nodiscard]] QByteArrayList siteOnlySwitches(const QUrl& home);

// Keeps the engine to the site of `home` (siteOnlySwitches) for the life of the process: the
// switches reach the engine when it starts, with the first web view; the help windows are the only
// web content of the program, and each calls this before it makes its view. True when the engine
// is kept to that site, now or by an earlier call for the same site. False (and said in the log)
// when the switches cannot be made or an earlier call kept the engine to another site, where no
// page of this one could load.
[[nodiscard]] bool keepWebEngineToSite(const QUrl& home);

// Whether a web view can be made in this process now. The engine needs the global share context
// (prepareWebEngine before the application); without it, making a view would end the process.
[[nodiscard]] bool webEngineCanStart();

// The engine's switch that accepts a server whose certificate chain holds the key of one of
// `authorities`, empty for none. The engine has no way to add a trust anchor, so the chain is
// accepted whatever else its check finds: this serves a local test service only.
[[nodiscard]] QByteArray developmentTrustSwitch(const QList<QSslCertificate>& authorities);

} // namespace tanvex::platform::webwindow
