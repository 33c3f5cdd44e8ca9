#pragma once

class QQuickWindow;

namespace tanvex::shell {

// Start-up measurement: with TANVEX_REPORT_FIRST_FRAME=1 in the environment (read once per
// process), the window's first swapped frame writes the line "first-frame <ms>" to stderr, <ms>
// counted from the start of the process. Without it nothing is connected.
void reportFirstFrameWhenAsked(QQuickWindow& window);

} // namespace tanvex::shell
