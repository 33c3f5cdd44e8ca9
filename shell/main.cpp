#include "app/entry/TanvexMacOSEntry.h"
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
    tanvex::shell::setUpProgramBundle(version, QStringLiteral(TANVEX_APP_ENV));
    tanvex::shell::ShellEnvironment environment = tanvex::shell::makeProgramEnvironment(version);
    environment.entry = std::make_shared<tanvex::app::entry::TanvexMacOSEntry>();
    tanvex::shell::AppDelegate delegate(std::move(environment));
    return tanvex::shell::Application::run(delegate);
}
