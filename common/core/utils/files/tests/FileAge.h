#pragma once

// Test support for file times.
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

namespace tanvex::common::utils::testing {

// Sets the time a file was last changed to `seconds` ago (in the future when negative).
inline void makeOlder(const QString& path, int seconds)
{
    timespec times[2]{};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &times[0]), 0);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace tanvex::common::utils::testing
