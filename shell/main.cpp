#include "app/entry/TanvexMacOSEntry.h"
#include "app/root/startup/Init.h"
#include "platform/webwindow/WebEngineSetup.h"
#include "shell/AppDelegate.h"
#include "shell/Application.h"
#include "shell/ProgramEnvironment.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

// The help-centre pages' windows.
Q_IMPORT_QML_PLUGIN(Tanvex_Platform_WebWindowPlugin)

int main(int argc, char** argv)
{
    // The web engine shares the window's graphics context: it is set up before the application
    // (the engine itself is loaded with the first help window).
    tanvex::platform::webwindow::prepareWebEngine();
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tanvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tanvex"));
    const QString version = QStringLiteral(TANVEX_VERSION);
    QCoreApplication::setApplicationVersion(version);
    tanvex::shell::setUpProgramBundle(version, QStringLiteral(TANVEX_APP_ENV));
    tanvex::shell::makeProgramFoldersPrivate();
    tanvex::shell::ShellEnvironment environment = tanvex::shell::makeProgramEnvironment(version);
    environment.entry = std::make_shared<tanvex::app::entry::TanvexMacOSEntry>();
    int code = 0;
    {
        tanvex::shell::AppDelegate delegate(std::move(environment));
        code = tanvex::shell::Application::run(delegate);
    }
    // What the start-up made ends before the application it was made in.
    tanvex::app::root::release();
    return code;
}
