/*
 * Packs the Info icon, the default palette's white as its tint, the responder and the callback
 * into one toolbar action.
 */
#include "app/ui/account/logout/model/InfoToolbarAction.h"

#include "common/presentation/icons/AppVectorIcons.h"

namespace tanvex::app::ui::account {

common::presentation::ToolbarAction infoToolbarAction(
    std::shared_ptr<common::presentation::AccentInfoResponder> responder, common::presentation::Callback action)
{
    const common::images::ImageData info = common::icons::imageData(common::icons::AppVectorIcons::Info);
    // A null `responder` is passed on as it is, and the action then reports that it has no accent
    // responder.
    return common::presentation::ToolbarAction(common::presentation::AnyValue(info),
                                               common::presentation::AppColors::Default.white, std::move(responder),
                                               std::move(action));
}

} // namespace tanvex::app::ui::account
