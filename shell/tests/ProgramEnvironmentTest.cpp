#include "shell/ProgramEnvironment.h"

#include <gtest/gtest.h>

namespace tanvex::shell {
namespace {

// The helper's socket is the extension's default one unless the variable names another.
TEST(ProgramEnvironmentTest, TheHelperSocketIsTheDefaultUnlessTheVariableNamesOne)
{
    const QString id = QStringLiteral("com.corvane.pyrelle.OpenVPN");
    // The test main's socket (where nothing listens) again afterwards, for the tests after this one.
    const QByteArray before = qgetenv(kHelperSocketVariable);
    qunsetenv(kHelperSocketVariable);
    EXPECT_EQ(helperSocketPath(id), QStringLiteral("/run/com.corvane.pyrelle.OpenVPN/tunnel.sock"));
    qputenv(kHelperSocketVariable, "/nonexistent/walk/helper.sock");
    EXPECT_EQ(helperSocketPath(id), QStringLiteral("/nonexistent/walk/helper.sock"));
    qputenv(kHelperSocketVariable, before);
}

} // namespace
} // namespace tanvex::shell
