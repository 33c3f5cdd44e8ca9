#pragma once

#include <QUrl>

#include <functional>

class QObject;

namespace tanvex::platform::webwindow {

// The requests of a help window's pages (the page itself, its frames, pictures, styles, scripts,
// fetches and sockets) pass a filter in the engine before they leave the process. The filter's
// code needs the engine's own library, which the program does not link (WebEngineSetup.h): it
// is a module of its own, which the first help window loads from the folder of the program's
// executable (the build puts a copy beside every executable that opens help windows:
// tanvex_help_window_files). Without it no help window opens.

// Whether a page may send a request to `url`.
using AdmitRequest = std::function<bool(const QUrl&)>;

// The module's one entry point, found by its name: every request of the pages of `profile`
// (a WebEngineProfile, made for one window) goes through `admit`, and the ones it refuses are
// dropped. False when `profile` is none.
using FilterRequests = bool (*)(QObject* profile, AdmitRequest admit);
inline constexpr const char* kFilterRequestsEntry = "tanvex_filter_help_requests";

} // namespace tanvex::platform::webwindow
