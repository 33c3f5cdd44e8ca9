#pragma once

#include "app/ui/share/model/ShareAction.h"
#include "app/ui/share/model/ShareState.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::app::ui::share {

// The share screen's view model: its state, its one-shot events and the one entry for user
// actions. QML calls the helpers below, which build the action. Events reach QML by name
// ("AffiliateInstructionRequest").
class ShareVM : public common::presentation::StateAndEventsVM<ShareState, ShareEvent>,
                public common::presentation::ScreenVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::share::ShareState state READ stateValue NOTIFY stateChanged)

public:
    ShareVM(const std::function<ShareState()>& initialState,
            std::shared_ptr<common::component::ComponentContext> componentContext);

    // Returns at once; the action is handled in the view model's scope.
    virtual void sendAction(ShareAction action) = 0;

    Q_INVOKABLE void shareNow() { sendAction(ShareAction::ShareNow{}); }
    Q_INVOKABLE void shareQR() { sendAction(ShareAction::ShareQR{}); }
    Q_INVOKABLE void copyCode() { sendAction(ShareAction::CopyCode{}); }
    Q_INVOKABLE void affiliateSupport() { sendAction(ShareAction::AffiliateSupport{}); }
    // `tab`: the number of a ShareState::Tab (a tab's type in QML).
    Q_INVOKABLE void selectTab(int tab) { sendAction(ShareAction::SelectTab{static_cast<ShareState::Tab>(tab)}); }
    // The main button: ShareNow on the Share tab, AffiliateSupport on the Affiliate tab, as the
    // state is at the moment of the click.
    Q_INVOKABLE void mainOption();
    // The anchor `replier` (an AccentInfoReplier) measured last; nothing when it has none.
    Q_INVOKABLE void affiliateInstructionAccentReady(QObject* replier);

    class Preview;

protected:
    [[nodiscard]] QVariant eventForQml(const ShareEvent& event) const override;
};

// A view model for previews and pictures: a fixed sample state (or the one it is given) that
// follows SelectTab; every other action does nothing.
class ShareVM::Preview final : public ShareVM {
public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext = nullptr);
    Preview(ShareState state, std::shared_ptr<common::component::ComponentContext> componentContext = nullptr);

    // Title "share_toolbar", a back button and the info button that do nothing, the initial tabs,
    // the code "123456".
    [[nodiscard]] static ShareState sampleState();

    void sendAction(ShareAction action) override;
};

} // namespace tanvex::app::ui::share
