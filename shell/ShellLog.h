#pragma once

#include <QLoggingCategory>
#include <QString>

namespace tanvex::shell {

// The shell's log: debug level, category "VPNONETVarnok".
Q_DECLARE_LOGGING_CATEGORY(lcShell)

// Writes one line to the shell's log.
void shellLog(const QString& line);

} // namespace tanvex::shell
