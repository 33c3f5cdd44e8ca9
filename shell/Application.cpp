/*
 * Wires the Qt application's signals to one delegate, runs the launch steps and then blocks in the
 * main loop. The connections come before the launch calls, so an activation change reported during
 * launch already reaches the delegate.
 */
#include "shell/Application.h"

#include "shell/AppDelegate.h"

#include <QGuiApplication>

namespace tanvex::shell {

int Application::run(AppDelegate& delegate)
{
    QGuiApplication::setQuitOnLastWindowClosed(true);
    auto active = std::make_shared<bool>(false);
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, &delegate,
                     [&delegate, active](Qt::ApplicationState state) {
                         const bool nowActive = state == Qt::ApplicationActive;
                         // Qt has more than two states: going from inactive to hidden leaves
                         // nowActive false, so the delegate isn't told twice in a row. The flag
                         // starts false, so a first inactive report is dropped too.
                         if (nowActive == *active) {
                             return;
                         }
                         *active = nowActive;
                         if (nowActive) {
                             delegate.applicationDidBecomeActive();
                         } else {
                             delegate.applicationDidResignActive();
                         }
                     });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &delegate,
                     [&delegate]() { delegate.applicationWillTerminate(); });
    delegate.applicationWillFinishLaunching();
    delegate.applicationDidFinishLaunching();
    const int code = QGuiApplication::exec();
    // Quitting without the main loop's own notice still ends the life cycle once.
    delegate.applicationWillTerminate();
    QObject::disconnect(qApp, nullptr, &delegate, nullptr);
    return code;
}

} // namespace tanvex::shell
