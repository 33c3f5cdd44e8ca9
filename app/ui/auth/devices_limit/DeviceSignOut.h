#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "common/core/utils/LoadingIndicationManager.h"
#include "common/features/account/AccountRepository.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::auth {

// The device the pop-up would sign out. In QML: `state.deviceType`, `state.deviceName`.
class DeviceSignOutState {
    Q_GADGET
    QML_VALUE_TYPE(deviceSignOutState)
    Q_PROPERTY(QString deviceType MEMBER deviceType CONSTANT)
    Q_PROPERTY(QString deviceName MEMBER deviceName CONSTANT)

public:
    QString deviceType; // the first line of the device block
    QString deviceName; // the second

    friend bool operator==(const DeviceSignOutState&, const DeviceSignOutState&) = default;
};

// "DeviceSignOutState(deviceType=..., deviceName=...)".
[[nodiscard]] QString toString(const DeviceSignOutState& state);
[[nodiscard]] size_t qHash(const DeviceSignOutState& state, size_t seed = 0);

enum class DeviceSignOutAction { Cancel, Confirm };

class DeviceSignOutVMPreview;

// Signing another device out of the account with the sign-in token, after the device limit
// refused a sign-in.
class DeviceSignOutVM : public common::presentation::StateVM<DeviceSignOutState>, public common::presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::auth::DeviceSignOutState state READ stateValue NOTIFY stateChanged)

public:
    DeviceSignOutVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                    const std::function<DeviceSignOutState()>& initialState);

    virtual void sendAction(DeviceSignOutAction action) = 0;

    Q_INVOKABLE void confirm() { sendAction(DeviceSignOutAction::Confirm); }
    Q_INVOKABLE void cancel() { sendAction(DeviceSignOutAction::Cancel); }

    using Preview = DeviceSignOutVMPreview;
};

// The design-time variant with a sample device; does nothing.
class DeviceSignOutVMPreview final : public DeviceSignOutVM {
    Q_OBJECT

public:
    DeviceSignOutVMPreview();
    void sendAction(DeviceSignOutAction) override {}
    [[nodiscard]] static const std::shared_ptr<DeviceSignOutVMPreview>& instance();
};

class DeviceSignOutVMImpl final : public DeviceSignOutVM {
    Q_OBJECT

public:
    DeviceSignOutVMImpl(const navigation::DeviceSignOutArgs& args,
                        std::shared_ptr<navigation::TanvexNavigator> navigator,
                        std::shared_ptr<common::component::ComponentContext> componentContext,
                        std::shared_ptr<common::utils::LoadingIndicationManager> loading,
                        std::shared_ptr<common::account::AccountRepository> account);

    // Cancel closes the pop-up. Confirm signs the device out under the global loading
    // indicator, then closes the pop-up whatever the outcome; after a success the sign-in form
    // nearest the top of the stack sends its request again. A failure only closes the pop-up.
    // When the pop-up goes away while the call runs, the call is abandoned and nothing follows.
    void sendAction(DeviceSignOutAction action) override;

private:
    std::shared_ptr<common::utils::LoadingIndicationManager> m_loading;
    std::shared_ptr<common::account::AccountRepository> m_account;
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    QString m_deviceId;
    QString m_token;
};

} // namespace tanvex::app::ui::auth
