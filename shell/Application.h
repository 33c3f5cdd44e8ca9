#pragma once

namespace tanvex::shell {

class AppDelegate;

// The application object: runs the delegate's launch steps, forwards activation changes and
// quitting to it, and runs the main loop until the last window closes.
class Application {
public:
    // Needs a QGuiApplication. Returns the main loop's exit code.
    static int run(AppDelegate& delegate);
};

} // namespace tanvex::shell
