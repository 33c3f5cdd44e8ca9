// One main for every test executable: a Qt application object on the main thread, then GoogleTest.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#ifdef TANVEX_TEST_GUI
#include <QGuiApplication>
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Tests never touch the user's real settings or data folders.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TANVEX_TEST_GUI
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setOrganizationName(QStringLiteral("TanvexTests"));
    QCoreApplication::setApplicationName(QStringLiteral("TanvexTests"));
    return RUN_ALL_TESTS();
}
