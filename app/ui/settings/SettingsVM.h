#pragma once

#include "app/ui/settings/SettingsState.h"
#include "app/ui/settings/platform/PlatformSettingsVM.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::settings {

// The view model of the settings screen, with the platform's rows as a child view model.
class SettingsVM : public common::presentation::StateVM<SettingsState>, public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::settings::SettingsState state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(tanvex::app::ui::settings::PlatformSettingsVM* platformSettings READ platformSettingsObject CONSTANT)

public:
    using StateVM::StateVM;

    // The platform's rows; the same object for the life of the view model.
    [[nodiscard]] virtual std::shared_ptr<PlatformSettingsVM> platformSettingsVM() const = 0;
    // Returns at once; the toggle runs in the view model's scope.
    virtual void sendAction(SettingsAction action) = 0;

    // For QML: a row's action as it holds it (a SettingsAction value); other numbers do nothing.
    Q_INVOKABLE void send(int action);
    [[nodiscard]] PlatformSettingsVM* platformSettingsObject() const { return platformSettingsVM().get(); }

    class Preview;
};

// The screen for previews and pictures: both switches on, the platform's preview rows, taps do
// nothing. One shared instance on the shared preview context, made on first use.
class SettingsVM::Preview final : public SettingsVM {
    Q_OBJECT

public:
    Preview();
    [[nodiscard]] static const std::shared_ptr<Preview>& instance();

    [[nodiscard]] std::shared_ptr<PlatformSettingsVM> platformSettingsVM() const override
    {
        return PlatformSettingsVMTest::instance();
    }
    void sendAction(SettingsAction) override {}
};

} // namespace tanvex::app::ui::settings
