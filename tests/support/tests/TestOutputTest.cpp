#include "tests/support/TestOutput.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

bool under(const QString& path, const QString& folder)
{
    return QDir::cleanPath(path).startsWith(QDir::cleanPath(folder) + QLatin1Char('/'));
}

// Whatever a test writes, by a relative path, into its output folder or into the standard
// folders of the test mode, stays under the build folder.
TEST(TestOutputTest, RelativePathsOutputAndTheStandardFoldersAreUnderTheBuildFolder)
{
    const QString build = qEnvironmentVariable("TANVEX_BINARY_DIR");
    ASSERT_FALSE(build.isEmpty());
    EXPECT_TRUE(under(QDir::currentPath(), build)) << QDir::currentPath().toStdString();
    EXPECT_TRUE(under(tanvex::tests::testOutputPath(QStringLiteral("x.png")), build));
    for (const auto location :
         {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation,
          QStandardPaths::GenericDataLocation, QStandardPaths::DocumentsLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(under(path, build)) << path.toStdString();
    }
}

} // namespace
