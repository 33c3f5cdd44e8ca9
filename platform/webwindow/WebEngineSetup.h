#pragma once

namespace tanvex::platform::webwindow {

// Readies the process for the help-centre web views; called once, before the application object
// is made. The web engine's libraries are not loaded here: the first web window loads them (its
// QML imports QtWebEngine), so a run that opens no help page never maps them. What the engine
// needs from the start is set up now: every OpenGL context shares with one global context, which
// the application makes, and the scene graph asks for OpenGL (unless another hardware API was
// chosen already).
void prepareWebEngine();

} // namespace tanvex::platform::webwindow
