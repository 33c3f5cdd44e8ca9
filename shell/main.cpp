#include "shell/AppDelegate.h"
#include "shell/Application.h"
#include "shell/ProgramEnvironment.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tanvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tanvex"));
    const QString version = QStringLiteral(TANVEX_VERSION);
    QCoreApplication::setApplicationVersion(version);
    tanvex::shell::setUpProgramBundle(version);
    tanvex::shell::AppDelegate delegate(tanvex::shell::makeProgramEnvironment(version));
    return tanvex::shell::Application::run(delegate);
}
