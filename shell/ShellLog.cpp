/*
 * Writes the shell's lines to Qt's logging, unquoted and unescaped.
 */
#include "shell/ShellLog.h"

namespace tanvex::shell {

Q_LOGGING_CATEGORY(lcShell, "VPNONETVarnok", QtDebugMsg)

void shellLog(const QString& line)
{
    qCDebug(lcShell).noquote() << line;
}

} // namespace tanvex::shell
