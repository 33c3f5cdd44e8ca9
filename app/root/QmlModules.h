#pragma once

namespace tanvex::app::root {

// Makes the program's QML modules (every screen, pop-up and widget set the root draws) known to
// the engines of this process. Calling it is what links them in.
void importQmlModules();

} // namespace tanvex::app::root
