#pragma once

#include <QDir>
#include <QString>

namespace tanvex::tests {

// The folder for what a test writes to look at later (pictures, sheets): under the build folder,
// one per test executable (the test main makes it and also starts the tests in it).
[[nodiscard]] inline QString testOutputDirectory()
{
    const QString dir = qEnvironmentVariable("TANVEX_TEST_OUTPUT_DIR");
    return dir.isEmpty() ? QDir::tempPath() : dir;
}

// The path of `fileName` in that folder.
[[nodiscard]] inline QString testOutputPath(const QString& fileName)
{
    return QDir(testOutputDirectory()).filePath(fileName);
}

} // namespace tanvex::tests
