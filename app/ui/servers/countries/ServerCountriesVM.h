#pragma once

#include "app/navigation/screen/args/ServerArgs.h"
#include "app/ui/servers/countries/ServerCountriesAction.h"
#include "app/ui/servers/countries/ServerCountriesState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::servers {

// The view model of the countries screen: its state and the user's actions. No events.
class ServerCountriesVM
    : public common::presentation::StateAndEventsVM<ServerCountriesState, common::presentation::NoEvent>,
      public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::servers::ServerCountriesState state READ stateValue NOTIFY stateChanged)

public:
    ServerCountriesVM(const std::function<ServerCountriesState()>& initialState,
                      std::shared_ptr<common::component::ComponentContext> componentContext);

    // Returns at once; the action is handled in the view model's scope.
    virtual void sendAction(ServerCountriesAction action) = 0;

    // The actions for QML.
    Q_INVOKABLE void selectCountry(const tanvex::app::ui::servers::ServerOptionItem& country);
    Q_INVOKABLE void selectOptimalServer();
    Q_INVOKABLE void selectPersonalServers();
    // `tab`: a TabType value (a tab's `type`).
    Q_INVOKABLE void changeTab(int tab);
    Q_INVOKABLE void refresh();

    // The state of a screen opened with `args` whose back button runs `back`.
    [[nodiscard]] static ServerCountriesState initialState(const navigation::ServerCountriesArgs& args,
                                                           common::presentation::Callback back);

    // For UI previews: no selection, personal servers, no countries; actions do nothing.
    class Preview;
};

class ServerCountriesVM::Preview final : public ServerCountriesVM {
    Q_OBJECT

public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext);
    // The one preview, in the context of components outside any stack.
    [[nodiscard]] static std::shared_ptr<Preview> instance();
    void sendAction(ServerCountriesAction) override {}
};

} // namespace tanvex::app::ui::servers
