/*
 * Turns the share screen's input into ShareAction values, and its events into text for QML. The
 * main button and the accent reply both end in sendAction, which subclasses override to decide
 * what an action does. Preview is such a subclass, with sample data and a state that follows the
 * tab selection.
 */
#include "app/ui/share/viewmodels/ShareVM.h"

#include "app/navigation/Push.h"
#include "app/resources/AppString.h"
#include "app/texts/AppTexts.h"
#include "app/ui/account/logout/model/InfoToolbarAction.h"
#include "common/presentation/accent/AccentInfoReplier.h"
#include "common/presentation/component/ComponentContext.h"

namespace tanvex::app::ui::share {

ShareVM::ShareVM(const std::function<ShareState()>& initialState,
                 std::shared_ptr<common::component::ComponentContext> componentContext)
    : StateAndEventsVM(initialState, std::move(componentContext))
{
}

// The tab is read at the moment of the call; anything other than Share counts as affiliate.
void ShareVM::mainOption()
{
    if (stateValue().selectedTab() == ShareState::Tab::Share) {
        sendAction(ShareAction::ShareNow{});
    } else {
        sendAction(ShareAction::AffiliateSupport{});
    }
}

void ShareVM::affiliateInstructionAccentReady(QObject* replier)
{
    const auto* accent = qobject_cast<common::accent::AccentInfoReplier*>(replier);
    // A null replier, one of another type, or one with no info yet sends nothing.
    if (accent && accent->lastInfo()) {
        sendAction(ShareAction::AffiliateInstructionAccentReady{*accent->lastInfo()});
    }
}

QVariant ShareVM::eventForQml(const ShareEvent& event) const
{
    return toString(event);
}

ShareVM::Preview::Preview(std::shared_ptr<common::component::ComponentContext> componentContext)
    : Preview(sampleState(), std::move(componentContext))
{
}

// A null context is replaced by the stub, so a preview can be built without one.
ShareVM::Preview::Preview(ShareState state, std::shared_ptr<common::component::ComponentContext> componentContext)
    : ShareVM([state] { return state; },
              componentContext ? std::move(componentContext) : common::component::contextStub())
{
}

ShareState ShareVM::Preview::sampleState()
{
    const common::text::TextData title = textData(AppString::share_toolbar);
    common::presentation::ToolbarState toolbar(title, navigation::backToolbarAction(common::presentation::Callback()),
                                               account::infoToolbarAction(nullptr, common::presentation::Callback()),
                                               title);
    return ShareState(std::move(toolbar), ShareState::initialTabs(), QStringLiteral("123456"));
}

void ShareVM::Preview::sendAction(ShareAction action)
{
    // Other actions are ignored, so a preview's state changes only with its tab.
    if (const auto* select = std::get_if<ShareAction::SelectTab>(&action.value)) {
        setStateValue(stateValue().withSelectedTab(select->tab));
    }
}

} // namespace tanvex::app::ui::share
