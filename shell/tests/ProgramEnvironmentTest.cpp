#include "shell/ProgramEnvironment.h"

#include <gtest/gtest.h>

namespace tanvex::shell {
namespace {

// The helper's socket is the extension's default one unless the variable names another.
TEST(ProgramEnvironmentTest, TheHelperSocketIsTheDefaultUnlessTheVariableNamesOne)
{
    const QString id = QStringLiteral("com.corvane.pyrelle.OpenVPN");
    qunsetenv(kHelperSocketVariable);
    EXPECT_EQ(helperSocketPath(id), QStringLiteral("/run/com.corvane.pyrelle.OpenVPN/tunnel.sock"));
    qputenv(kHelperSocketVariable, "/tmp/walk/helper.sock");
    EXPECT_EQ(helperSocketPath(id), QStringLiteral("/tmp/walk/helper.sock"));
    qunsetenv(kHelperSocketVariable);
}

} // namespace
} // namespace tanvex::shell
