#pragma once

#include "app/navigation/TanvexNavigator.h"
#include "app/navigation/popup/AccountPopUpArgs.h"
#include "app/ui/share/instructions/ShareInstructionsState.h"
#include "common/core/tracking/analytics/UserActionAnalytics.h"
#include "common/presentation/viewmodel/ViewModels.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tanvex::common::presentation {
class ExternalBrowser;
class SnackBarManager;
class StringsManager;
} // namespace tanvex::common::presentation
namespace tanvex::common::utils {
class AppUtils;
}

namespace tanvex::app::ui::share {

// The share-instructions pop-up's view model: its state and the one entry for its actions. QML
// calls the helpers below, which build the action.
class ShareInstructionsVM : public common::presentation::StateVM<ShareInstructionsState>,
                            public common::presentation::PopUpVM {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the registry")
    Q_PROPERTY(tanvex::app::ui::share::ShareInstructionsState state READ stateValue NOTIFY stateChanged)

public:
    ShareInstructionsVM(std::shared_ptr<common::component::ComponentContext> componentContext,
                        const ShareInstructionsState& initialState);

    // Returns at once; the action is handled in the view model's scope.
    virtual void sendAction(ShareInstructionsAction action) = 0;

    Q_INVOKABLE void copyInvitationText() { sendAction(ShareInstructionsAction::CopyInvitationText{}); }
    Q_INVOKABLE void shareInvitation() { sendAction(ShareInstructionsAction::ShareInvitation{}); }
    Q_INVOKABLE void close() { sendAction(ShareInstructionsAction::Close{}); }

    class Preview;
};

// A view model for previews and pictures: a fixed sample state (or the one it is given);
// actions do nothing.
class ShareInstructionsVM::Preview final : public ShareInstructionsVM {
public:
    explicit Preview(std::shared_ptr<common::component::ComponentContext> componentContext = nullptr);
    Preview(ShareInstructionsState state,
            std::shared_ptr<common::component::ComponentContext> componentContext = nullptr);

    // The link "https://tanvex.example/invite" and the code "123456", not copied.
    [[nodiscard]] static ShareInstructionsState sampleState();

    void sendAction(ShareInstructionsAction) override {}
};

// The share-instructions pop-up's view model.
//
// Opening it reports "share_popup_open" (group Share). CopyInvitationText reports
// "copy_text_click", puts the invitation guide on the clipboard and marks it copied;
// ShareInvitation reports "share_with_one_click" and hands the guide to the sharing picker, and
// where this desktop has no picker it copies the guide instead, marks it copied and tells the
// user so in an error snackbar ("share_no_picker_guide_copied"); Close dismisses the pop-up.
// The guide is read afresh for every action; a text that cannot be read ends the action with a
// failure that the scope reports, and nothing is shared or copied.
class ShareInstructionsVMImpl final : public ShareInstructionsVM {
    Q_OBJECT

public:
    ShareInstructionsVMImpl(std::shared_ptr<common::component::ComponentContext> componentContext,
                            std::shared_ptr<const navigation::ShareInstructionsArgs> args,
                            std::shared_ptr<common::presentation::ExternalBrowser> externalBrowser,
                            std::shared_ptr<navigation::TanvexNavigator> navigator,
                            std::shared_ptr<const common::tracking::UserActionAnalytics> analytics,
                            std::shared_ptr<common::utils::AppUtils> appUtils,
                            std::shared_ptr<common::presentation::StringsManager> stringsManager,
                            std::shared_ptr<common::presentation::SnackBarManager> snackBars);

    void sendAction(ShareInstructionsAction action) override;

private:
    // intro, "\n\n", step 1 with the link, "\n", the link, "\n\n", step 2 with the code, "\n\n",
    // step 3; the texts of the app's resolver in the current language.
    [[nodiscard]] common::coroutines::Task<QString> sharingInstructionText();
    [[nodiscard]] common::coroutines::Task<void> handleShareClick();
    [[nodiscard]] common::coroutines::Task<void> handleCopiedInvitationText();
    void markCopied();

    std::shared_ptr<common::presentation::ExternalBrowser> m_externalBrowser;
    std::shared_ptr<navigation::TanvexNavigator> m_navigator;
    std::shared_ptr<common::utils::AppUtils> m_appUtils;
    std::shared_ptr<common::presentation::StringsManager> m_stringsManager;
    std::shared_ptr<common::presentation::SnackBarManager> m_snackBars;
    common::tracking::UserActionAnalytics::Grouped m_analytics;
};

} // namespace tanvex::app::ui::share
