#pragma once

#include "app/ui/vpn/model/MainAction.h"
#include "app/ui/vpn/model/MainEvent.h"
#include "app/ui/vpn/model/VPNUIState.h"
#include "common/core/coroutines/Flow.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace tanvex::app::ui::vpn {

// The view model of the main connect screen: its state, the region stream handed to the screen,
// and the one entry for user actions. QML calls the helpers below, which build the action.
class VPNVM : public common::presentation::StateAndEventsVM<VPNUIState, MainEvent>,
              public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::vpn::VPNUIState state READ stateValue NOTIFY stateChanged)

public:
    VPNVM(const std::function<VPNUIState()>& initialState,
          std::shared_ptr<common::component::ComponentContext> componentContext);

    [[nodiscard]] virtual common::coroutines::Flow<QString> region() const = 0;
    // Returns at once; the action is handled in the view model's scope.
    virtual void sendAction(MainAction action) = 0;

    Q_INVOKABLE void mainClick() { sendAction(MainAction::MainClick{}); }
    Q_INVOKABLE void serversClick() { sendAction(MainAction::Servers{}); }
    Q_INVOKABLE void logout() { sendAction(MainAction::Logout{}); }
    Q_INVOKABLE void promoteClick() { sendAction(MainAction::PromoteClick{}); }
    // Sends the shown banner's action; nothing when the banner has gone meanwhile.
    Q_INVOKABLE void bannerClick();
    Q_INVOKABLE void startChat() { sendAction(MainAction::SupportAction{SupportActionType::StartChat{}}); }
    Q_INVOKABLE void emailSupport() { sendAction(MainAction::SupportAction{SupportActionType::Email{}}); }
    // The support sheet came to rest at `state`.
    Q_INVOKABLE void supportMoved(tanvex::app::BottomSheetState::State state)
    {
        sendAction(MainAction::SupportAction{SupportActionType::NewState{state}});
    }

    class Preview;
};

// A view model for previews and pictures: the sample state (or the one it is given), a region
// stream that ends at once, and actions that do nothing.
class VPNVM::Preview final : public VPNVM {
public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext = nullptr);
    Preview(VPNUIState state, std::shared_ptr<common::component::ComponentContext> componentContext = nullptr);

    // Locale "en", the optimal row not selected, Idle, a toolbar titled "app_name" whose menu and
    // profile buttons do nothing.
    [[nodiscard]] static VPNUIState sampleState();

    [[nodiscard]] common::coroutines::Flow<QString> region() const override;
    void sendAction(MainAction) override {}
};

} // namespace tanvex::app::ui::vpn
