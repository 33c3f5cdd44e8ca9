#pragma once

// Helpers for network tests: driving a task with real sockets while the virtual clock stands
// still (so no time limit fires unless the test advances it), and one PKI folder per test binary.

#include "common/core/coroutines/CoroutineScope.h"
#include "common/core/coroutines/TestDriver.h"
#include "common/core/result/Error.h"

#include <QString>
#include <QTemporaryDir>

#include <ostream>

#include <exception>
#include <optional>
#include <stdexcept>

namespace tanvex::tests {

using common::coroutines::drive;

// The Error a task failed with (fails the test when it did not fail with an ErrorException).
template <class T>
common::Error driveError(common::coroutines::Task<T> task)
{
    try {
        drive(std::move(task));
    } catch (const common::ErrorException& e) {
        return e.error();
    }
    throw std::runtime_error("driveError: the task did not fail with an Error");
}

// A folder for the test PKI, made once per test binary and removed at exit.
inline const QString& pkiDirectory()
{
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/pki");
    return path;
}

} // namespace tanvex::tests

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
