#pragma once

#include "app/ui/servers/personal_servers/PersonalServersState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::servers {

// The view model of the personal servers screen. No events.
class PersonalServersVM
    : public common::presentation::StateAndEventsVM<PersonalServersState, common::presentation::NoEvent>,
      public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::servers::PersonalServersState state READ stateValue NOTIFY stateChanged)

public:
    PersonalServersVM(const std::function<PersonalServersState()>& initialState,
                      std::shared_ptr<common::component::ComponentContext> componentContext);

    // Returns at once; the action is handled in the view model's scope.
    virtual void sendAction(PersonalServersAction action) = 0;

    // The action for QML; an empty id stands for none.
    Q_INVOKABLE void selectServer(const QString& id);

    // For UI previews: titled "USA", no rows; actions do nothing.
    class Preview;
};

class PersonalServersVM::Preview final : public PersonalServersVM {
    Q_OBJECT

public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext);
    // The one preview, in the context of components outside any stack.
    [[nodiscard]] static std::shared_ptr<Preview> instance();
    void sendAction(PersonalServersAction) override {}
};

} // namespace tanvex::app::ui::servers
