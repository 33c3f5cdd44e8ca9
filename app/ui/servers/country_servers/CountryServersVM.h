#pragma once

#include "app/ui/servers/country_servers/CountryServersState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::servers {

// The view model of the list of one country's servers. No events.
class CountryServersVM
    : public common::presentation::StateAndEventsVM<CountryServersState, common::presentation::NoEvent>,
      public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::servers::CountryServersState state READ stateValue NOTIFY stateChanged)

public:
    CountryServersVM(const std::function<CountryServersState()>& initialState,
                     std::shared_ptr<common::component::ComponentContext> componentContext);

    // Returns at once; the action is handled in the view model's scope.
    virtual void sendAction(CountryServersAction action) = 0;

    // The actions for QML; an empty id stands for none.
    Q_INVOKABLE void selectServer(const QString& id);
    Q_INVOKABLE void refresh();

    // For UI previews: titled "USA", loading, no rows; actions do nothing.
    class Preview;
};

class CountryServersVM::Preview final : public CountryServersVM {
    Q_OBJECT

public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext);
    // The one preview, in the context of components outside any stack.
    [[nodiscard]] static std::shared_ptr<Preview> instance();
    void sendAction(CountryServersAction) override {}
};

} // namespace tanvex::app::ui::servers
