#include "shell/FirstFrameReport.h"

#include "common/core/utils/files/ProcessStart.h"

#include <QQuickWindow>

#include <atomic>
#include <cstdio>
#include <memory>
#include <time.h>
#include <unistd.h>

namespace tanvex::shell {

namespace {
bool reportAsked()
{
    static const bool asked = qgetenv("TANVEX_REPORT_FIRST_FRAME") == "1";
    return asked;
}

// Milliseconds since the kernel started this process (10 ms steps); -1 when unknown.
qint64 msSinceProcessStart()
{
    const std::optional<quint64> startTicks = common::utils::processStartTicks(::getpid());
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    timespec now{};
    // The start time counts from boot, suspended time included.
    if (!startTicks || ticksPerSecond <= 0 || ::clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return -1;
    }
    const qint64 nowMs = qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    const qint64 startMs = qint64(*startTicks) * 1000 / ticksPerSecond;
    return nowMs - startMs;
}
} // namespace

void reportFirstFrameWhenAsked(QQuickWindow& window)
{
    if (!reportAsked()) {
        return;
    }
    // frameSwapped may come from the render thread: the first one writes, later ones do nothing.
    auto written = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [written]() {
            if (written->exchange(true)) {
                return;
            }
            std::fprintf(stderr, "first-frame %lld\n", static_cast<long long>(msSinceProcessStart()));
            std::fflush(stderr);
        },
        Qt::DirectConnection);
}

} // namespace tanvex::shell
