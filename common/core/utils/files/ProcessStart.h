#pragma once

#include <QtGlobal>

#include <optional>
#include <sys/types.h>

namespace tanvex::common::utils {

// When the process `pid` started, in clock ticks after boot, as /proc/<pid>/stat gives it (the
// 20th field after the command name, which may hold blanks and parentheses): together with its
// number it names one process, not a later one that took the number. None when it does not run
// or /proc does not tell.
[[nodiscard]] std::optional<quint64> processStartTicks(pid_t pid);

// What a process, or one thread of it, is doing now, by /proc: to tell one that works, however
// slowly, from one that is stopped or waits for what does not come.
struct ProcessActivity {
    // A thread runs or waits for the disk (state R or D).
    bool working = false;
    // Every thread is stopped (by a signal, or a debugger).
    bool stopped = false;
    // The processor time its threads used so far (user and system), in clock ticks.
    quint64 cpuTicks = 0;
};

// The activity of the process `pid`, or of its thread `thread` alone when that is not 0. None
// when it does not run or /proc does not tell.
[[nodiscard]] std::optional<ProcessActivity> processActivity(pid_t pid, pid_t thread = 0);

} // namespace tanvex::common::utils
