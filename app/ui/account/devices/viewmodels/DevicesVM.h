#pragma once

#include "app/ui/account/devices/model/DevicesAction.h"
#include "app/ui/account/devices/model/DevicesState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::account {

// The view model of the devices screen.
class DevicesVM : public common::presentation::StateVM<DevicesState>, public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::account::DevicesState state READ stateValue NOTIFY stateChanged)

public:
    DevicesVM(std::shared_ptr<common::component::ComponentContext> componentContext,
              const std::function<DevicesState()>& initialState);

    // Returns at once; the action is handled in the view model's scope.
    virtual void sendAction(DevicesAction action) = 0;

    // The action for QML.
    Q_INVOKABLE void deleteDevice(const QString& id) { sendAction(DevicesAction::Delete{id}); }

    // For UI previews: four devices in `mode`, the second one this installation; actions and
    // buttons do nothing.
    class Preview;
};

class DevicesVM::Preview final : public DevicesVM {
    Q_OBJECT

public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext,
                     DevicesState::Mode mode = DevicesState::Mode::Profile);
    [[nodiscard]] static QList<DevicesState::Device> sampleDevices();
    void sendAction(DevicesAction) override {}
};

} // namespace tanvex::app::ui::account
