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

} // namespace tanvex::common::utils
