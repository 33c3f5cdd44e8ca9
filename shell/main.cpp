#include "app/entry/TanvexMacOSEntry.h"
#include "app/root/startup/Init.h"
#include "common/core/utils/FreedMemory.h"
#include "common/core/utils/files/WholeWrites.h"
#include "platform/webwindow/WebEngineSetup.h"
#include "shell/AppDelegate.h"
#include "shell/Application.h"
#include "shell/ProgramEnvironment.h"
#include "shell/ShellLog.h"
#include "shell/SingleInstance.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QtQml/qqmlextensionplugin.h>

// The help-centre pages' windows.
Q_IMPORT_QML_PLUGIN(Tanvex_Platform_WebWindowPlugin)

int main(int argc, char** argv)
{
    // What a server list's import (and any other large, short-lived work) frees goes back to the
    // system instead of staying resident.
    tanvex::common::utils::returnFreedMemoryPromptly();
    // A write past the file size limit then fails as on a full disk instead of ending the program.
    tanvex::common::utils::surviveFileSizeLimit();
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
    // One program per user and profile: a later start hands over to the running one before it
    // opens anything of the profile.
    tanvex::shell::SingleInstance instance(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const tanvex::shell::SingleInstance::Outcome claimed = instance.claim();
    if (!claimed.line.isEmpty()) {
        tanvex::shell::shellLog(claimed.line);
    }
    switch (claimed.claim) {
    case tanvex::shell::SingleInstance::Claim::First: break;
    case tanvex::shell::SingleInstance::Claim::HandedOver: return 0;
    case tanvex::shell::SingleInstance::Claim::Unanswered: return 1;
    }
    tanvex::shell::ShellEnvironment environment = tanvex::shell::makeProgramEnvironment(version);
    environment.entry = std::make_shared<tanvex::app::entry::TanvexMacOSEntry>();
    int code = 0;
    {
        tanvex::shell::AppDelegate delegate(std::move(environment));
        QObject::connect(&instance, &tanvex::shell::SingleInstance::activationRequested, &delegate,
                         &tanvex::shell::AppDelegate::bringToFront);
        code = tanvex::shell::Application::run(delegate);
    }
    // What the start-up made ends before the application it was made in.
    tanvex::app::root::release();
    return code;
}
