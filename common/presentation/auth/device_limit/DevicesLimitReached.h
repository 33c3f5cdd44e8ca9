#pragma once

#include "common/core/text/TextData.h"
#include "common/core/utils/AppWebLauncher.h"
#include "common/presentation/auth/viewmodels/AuthFlowDependencies.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::common::auth {

// What the device-limit pop-up offers.
enum class DevicesLimitReachedAction { OpenWebSignIn, ManageDevices, Retry, Close };

// "OpenWebSignIn", "ManageDevices", "Retry", "Close".
[[nodiscard]] QString toString(DevicesLimitReachedAction action);

// The pop-up's only state: its explanation. In QML: `state.description` (a TextData).
class DevicesLimitReachedState {
    Q_GADGET
    QML_VALUE_TYPE(devicesLimitReachedState)
    Q_PROPERTY(QVariant description READ descriptionVariant CONSTANT)

public:
    text::TextData description;

    // The description "devices_limit_reached_description" of the shared texts.
    [[nodiscard]] static DevicesLimitReachedState create();

    [[nodiscard]] QVariant descriptionVariant() const { return QVariant::fromValue(description); }
    friend bool operator==(const DevicesLimitReachedState&, const DevicesLimitReachedState&) = default;
};

// "DevicesLimitReachedState(description=...)".
[[nodiscard]] QString toString(const DevicesLimitReachedState& state);

class DevicesLimitReachedVMPreview;

// The device-limit pop-up: manage the account's devices, sign in again, open the web sign-in
// page, or close. It only asks the flow's navigator for the next step.
class DevicesLimitReachedVM : public presentation::StateVM<DevicesLimitReachedState>, public presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::common::auth::DevicesLimitReachedState state READ stateValue NOTIFY stateChanged)

public:
    explicit DevicesLimitReachedVM(std::shared_ptr<component::ComponentContext> componentContext);

    virtual void sendAction(DevicesLimitReachedAction action) = 0;

    Q_INVOKABLE void manageDevices() { sendAction(DevicesLimitReachedAction::ManageDevices); }
    Q_INVOKABLE void retry() { sendAction(DevicesLimitReachedAction::Retry); }
    Q_INVOKABLE void openWebSignIn() { sendAction(DevicesLimitReachedAction::OpenWebSignIn); }
    Q_INVOKABLE void close() { sendAction(DevicesLimitReachedAction::Close); }

    using Preview = DevicesLimitReachedVMPreview;
};

// The design-time variant: does nothing.
class DevicesLimitReachedVMPreview final : public DevicesLimitReachedVM {
    Q_OBJECT

public:
    DevicesLimitReachedVMPreview();
    void sendAction(DevicesLimitReachedAction) override {}
    // The one instance (main thread).
    [[nodiscard]] static const std::shared_ptr<DevicesLimitReachedVMPreview>& instance();
};

class DevicesLimitReachedVMImpl final : public DevicesLimitReachedVM {
    Q_OBJECT

public:
    DevicesLimitReachedVMImpl(std::shared_ptr<component::ComponentContext> componentContext,
                              std::shared_ptr<utils::AppWebLauncher> webSignIn,
                              std::shared_ptr<AuthFlowDependencies> deps);

    // OpenWebSignIn opens the page (the pop-up stays); ManageDevices and Close ask the navigator
    // at once; Retry asks it to sign in again, which first closes this pop-up.
    void sendAction(DevicesLimitReachedAction action) override;

private:
    std::shared_ptr<utils::AppWebLauncher> m_webSignIn;
    std::shared_ptr<AuthFlowDependencies> m_deps;
};

} // namespace tanvex::common::auth
