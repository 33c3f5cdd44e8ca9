#pragma once

#include "app/navigation/RemoteActionNavigator.h"
#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/screen/NavigationArgsProvider.h"
#include "app/navigation/screen/args/SplashArgs.h"
#include "common/presentation/setup/InitialSetup.h"
#include "common/presentation/viewmodel/StateHolder.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::splash {

// The splash screen's view model. From its construction on it runs the initial set-up once,
// turns what it chose into screen configurations (a remote action is resolved in its place, one
// after another, while the splash still shows; one that gives no screen adds none) and replaces
// the whole stack with them, the splash leaving in that step. A configuration equal to an earlier
// one is left out (the stack holds no twins). When the set-up or a resolution fails, the failure
// is reported and the stack becomes the main screen alone; when even that cannot be built, the
// splash stays. The splash has no toolbar.
class SplashVM final : public common::presentation::BaseVM,
                       public common::presentation::ScreenVM,
                       public common::presentation::ToolbarHolder {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(bool otherFlavour READ isOtherFlavour CONSTANT)

public:
    SplashVM(std::shared_ptr<const navigation::SplashArgs> args,
             std::shared_ptr<common::component::ComponentContext> componentContext,
             std::shared_ptr<common::presentation::InitialSetup> initialSetup,
             std::shared_ptr<navigation::TanvexNavigator> navigator,
             std::shared_ptr<navigation::RemoteActionNavigator> remoteActionNavigator,
             std::shared_ptr<navigation::NavigationArgsProvider> mainArgsProvider);

    // The configuration it was made for; only the root's drawing reads it.
    [[nodiscard]] const std::shared_ptr<const navigation::SplashArgs>& args() const { return m_args; }
    // Made for WWSplashArgs.
    [[nodiscard]] bool isOtherFlavour() const;

private:
    static common::coroutines::Task<void> run(SplashVM* self);
    common::coroutines::Task<std::vector<navigation::ScreenConfig>> chosenScreens();

    std::shared_ptr<const navigation::SplashArgs> m_args;
    std::shared_ptr<common::presentation::InitialSetup> m_initialSetup;
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<navigation::RemoteActionNavigator> m_remoteActionNavigator;
    std::shared_ptr<navigation::NavigationArgsProvider> m_mainArgsProvider;
};

} // namespace tanvex::app::ui::splash
